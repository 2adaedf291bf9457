#pragma once
// TMailLog: the log of the invoice-request e-mails (panel pn_mail). The e-mails
// of a month, newest first, searched by a text over seven columns and sorted
// by a click on a title; the current row's message shown beside the grid; the
// selected e-mail sent again from the account of the company whose mailbox
// sent it, which logs the re-send as a new row.
#include "core/kit/screen.h"
#include "ui_mail_log.h"

class QMenu;

namespace zub {

class TMailLog : public Screen {
    Q_OBJECT
public:
    explicit TMailLog(QWidget *parent = nullptr);

    // Today in the month picker; the month last searched listed again (none
    // before the first search).
    void activate() override;

    QMenu *popup_mail;

public slots:
    void Button31Click();
    void bt_limpa_busca_mailClick();
    void bt_atualizar_mailClick();
    void dbg_mailDblClick();
    void Reenviaremail1Click();

protected:
    void bindControls() override;

private:
    // The current row's message in the viewer.
    void showMessage();

    Ui::TMailLog ui;
};

} // namespace zub
