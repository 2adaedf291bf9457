#include "payout/u_m_geridas.h"

#include <QPointer>

#include "core/shell/u_sistema.h"

namespace zub {

Tf_mail_geridas *f_mail_geridas()
{
    static QPointer<Tf_mail_geridas> instance;
    if (!instance)
        instance = new Tf_mail_geridas(f_sistema);
    return instance;
}

Tf_mail_geridas::Tf_mail_geridas(QWidget *parent) : QDialog(parent)
{
    setObjectName("f_mail_geridas");
    setWindowTitle(QStringLiteral("E-mail para:"));
}

} // namespace zub
