#include "payout/u_m_geridas.h"

namespace zub {

Tf_mail_geridas *f_mail_geridas = nullptr;

Tf_mail_geridas::Tf_mail_geridas(QWidget *parent) : QDialog(parent)
{
    setObjectName("f_mail_geridas");
    setWindowTitle(QStringLiteral("E-mail para:"));
}

} // namespace zub
