/*
 * Makes the invoice-request dialog once, as a hidden child of the main window, and gives
 * RecipientsDialog the form's scroll box, its two check-box buttons, its send button and the
 * caption above the companies.
 */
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

Tf_mail_geridas::Tf_mail_geridas(QWidget *parent) : RecipientsDialog(parent)
{
    ui.setupUi(this);
    setParts({ui.ScrollBox1, ui.bt_chbox_true, ui.bt_chbox_false, ui.bt_envia_mail_ger,
              QStringLiteral("Sera(ão) pedida(s) nota(s) para : ")});
}

} // namespace zub
