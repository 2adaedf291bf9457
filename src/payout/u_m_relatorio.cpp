/*
 * Makes the payout-statement dialog once, as a hidden child of the main window, and gives
 * RecipientsDialog the form's scroll box, its two check-box buttons, its send button and the
 * caption above the professionals.
 */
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

Tf_relatorio::Tf_relatorio(QWidget *parent) : RecipientsDialog(parent)
{
    ui.setupUi(this);
    setParts({ui.ScrollBox1, ui.bt_chbox_true, ui.bt_chbox_false, ui.bt_envia_relatorio,
              QStringLiteral("Será(ão) enviado(s) relatorio(s) para : ")});
}

} // namespace zub
