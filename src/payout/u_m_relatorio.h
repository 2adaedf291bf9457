#pragma once
// Tf_relatorio: the dialog that lists the recipients of the payout statements.
// Created hidden at start-up, after the data module; the screens that use it
// show it when they need it.
#include <QDialog>

namespace zub {

class Tf_relatorio : public QDialog {
    Q_OBJECT
public:
    explicit Tf_relatorio(QWidget *parent = nullptr);
};

// The program's one instance (created at start-up).
extern Tf_relatorio *f_relatorio;

} // namespace zub
