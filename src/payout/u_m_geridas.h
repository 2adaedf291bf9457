#pragma once
// Tf_mail_geridas: the dialog that lists the companies of an invoice-request
// run (recipients_dialog.h). Made hidden when a screen first needs it, and kept.
#include "payout/recipients_dialog.h"
#include "ui_u_m_geridas.h"

namespace zub {

class Tf_mail_geridas : public RecipientsDialog {
    Q_OBJECT
public:
    explicit Tf_mail_geridas(QWidget *parent = nullptr);

private:
    Ui::Tf_mail_geridas ui;
};

// The program's one instance, made hidden on first need as a child of the
// main window.
Tf_mail_geridas *f_mail_geridas();

} // namespace zub
