#pragma once
// Tdiscri_dep: the deposit-detail dialog. A double click on a professional of
// the deposit list shows the production rows behind that line (cds_dt_dep,
// deposit_dates.h); its button writes the chosen deposit date on all of them,
// or removes the date from all of them while the removal box is ticked, and
// closes the dialog. Made hidden when a screen first needs it, and kept: the
// removal box keeps its state from one showing to the next.
#include <QDialog>

#include "ui_u_dep.h"

namespace zub {

class Tdiscri_dep : public QDialog {
    Q_OBJECT
public:
    explicit Tdiscri_dep(QWidget *parent = nullptr);

    // Shows the rows listed in cds_dt_dep, modally.
    void showRows();

public slots:
    void chb_retira_data_depClick();
    void bt_alter_data_depClick();

protected:
    // The date proposed is today's, each time the dialog shows.
    void showEvent(QShowEvent *event) override;

private:
    Ui::Tdiscri_dep ui;
};

// The program's one instance, made hidden on first need as a child of the
// main window.
Tdiscri_dep *discri_dep();

} // namespace zub
