#pragma once
// Tdiscri_dep: the dialog of the deposit-date correction.
// Made hidden when a screen first needs it, and kept.
#include <QDialog>

namespace zub {

class Tdiscri_dep : public QDialog {
    Q_OBJECT
public:
    explicit Tdiscri_dep(QWidget *parent = nullptr);
};

// The program's one instance, made hidden on first need as a child of the
// main window.
Tdiscri_dep *discri_dep();

} // namespace zub
