#pragma once
// Tf_relatorio: the dialog that lists the recipients of the payout statements.
// Made hidden when a screen first needs it, and kept.
#include <QDialog>

namespace zub {

class Tf_relatorio : public QDialog {
    Q_OBJECT
public:
    explicit Tf_relatorio(QWidget *parent = nullptr);
};

// The program's one instance, made hidden on first need as a child of the
// main window.
Tf_relatorio *f_relatorio();

} // namespace zub
