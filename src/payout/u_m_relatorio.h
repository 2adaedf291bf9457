#pragma once
// Tf_relatorio: the dialog that lists the professionals of a payout-statement
// run (recipients_dialog.h). Made hidden when a screen first needs it, and kept.
#include "payout/recipients_dialog.h"
#include "ui_u_m_relatorio.h"

namespace zub {

class Tf_relatorio : public RecipientsDialog {
    Q_OBJECT
public:
    explicit Tf_relatorio(QWidget *parent = nullptr);

private:
    Ui::Tf_relatorio ui;
};

// The program's one instance, made hidden on first need as a child of the
// main window.
Tf_relatorio *f_relatorio();

} // namespace zub
