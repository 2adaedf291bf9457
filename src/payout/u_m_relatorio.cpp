#include "payout/u_m_relatorio.h"

namespace zub {

Tf_relatorio *f_relatorio = nullptr;

Tf_relatorio::Tf_relatorio(QWidget *parent) : QDialog(parent)
{
    setObjectName("f_relatorio");
    setWindowTitle(QStringLiteral("Relatório para :"));
}

} // namespace zub
