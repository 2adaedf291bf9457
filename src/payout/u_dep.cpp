#include "payout/u_dep.h"

namespace zub {

Tdiscri_dep *discri_dep = nullptr;

Tdiscri_dep::Tdiscri_dep(QWidget *parent) : QDialog(parent)
{
    setObjectName("discri_dep");
    setWindowTitle(QStringLiteral("Descrição do zubernacolo/depositos"));
}

} // namespace zub
