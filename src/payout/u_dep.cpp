#include "payout/u_dep.h"

#include <QPointer>

#include "core/shell/u_sistema.h"

namespace zub {

Tdiscri_dep *discri_dep()
{
    static QPointer<Tdiscri_dep> instance;
    if (!instance)
        instance = new Tdiscri_dep(f_sistema);
    return instance;
}

Tdiscri_dep::Tdiscri_dep(QWidget *parent) : QDialog(parent)
{
    setObjectName("discri_dep");
    setWindowTitle(QStringLiteral("Descrição do zubernacolo/depositos"));
}

} // namespace zub
