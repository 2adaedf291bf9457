#pragma once
// Tdiscri_dep: the dialog of the deposit-date correction.
// Created hidden at start-up, after the data module; the screens that use it
// show it when they need it.
#include <QDialog>

namespace zub {

class Tdiscri_dep : public QDialog {
    Q_OBJECT
public:
    explicit Tdiscri_dep(QWidget *parent = nullptr);
};

// The program's one instance (created at start-up).
extern Tdiscri_dep *discri_dep;

} // namespace zub
