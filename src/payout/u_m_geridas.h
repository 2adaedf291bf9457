#pragma once
// Tf_mail_geridas: the dialog that lists the recipients of the invoice requests.
// Created hidden at start-up, after the data module; the screens that use it
// show it when they need it.
#include <QDialog>

namespace zub {

class Tf_mail_geridas : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mail_geridas(QWidget *parent = nullptr);
};

// The program's one instance (created at start-up).
extern Tf_mail_geridas *f_mail_geridas;

} // namespace zub
