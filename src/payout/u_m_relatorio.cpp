#include "payout/u_m_relatorio.h"

#include <QPointer>

#include "core/shell/u_sistema.h"

namespace zub {

Tf_relatorio *f_relatorio()
{
    static QPointer<Tf_relatorio> instance;
    if (!instance)
        instance = new Tf_relatorio(f_sistema);
    return instance;
}

Tf_relatorio::Tf_relatorio(QWidget *parent) : QDialog(parent)
{
    setObjectName("f_relatorio");
    setWindowTitle(QStringLiteral("Relatório para :"));
}

} // namespace zub
