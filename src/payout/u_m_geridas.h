#pragma once
// Tf_mail_geridas: the dialog that lists the recipients of the invoice requests.
// Made hidden when a screen first needs it, and kept.
#include <QDialog>

namespace zub {

class Tf_mail_geridas : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mail_geridas(QWidget *parent = nullptr);
};

// The program's one instance, made hidden on first need as a child of the
// main window.
Tf_mail_geridas *f_mail_geridas();

} // namespace zub
