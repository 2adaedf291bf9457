/*
 * Builds and runs the deposit-detail dialog. discri_dep makes one hidden instance under the main
 * window. showRows binds the grid to the current data module's ds_dt_dep and runs it modally. The
 * button hands saveDepositDates either a date or nothing for every row of cds_dt_dep, refreshes
 * that set and the per-professional list, then closes the dialog.
 */
#include "payout/u_dep.h"

#include <QPointer>

#include "core/base/clock.h"
#include "core/kit/attempt.h"
#include "core/kit/widgethelpers.h"
#include "core/shell/u_sistema.h"
#include "payout/deposit_dates.h"
#include "payout/deposit_run.h"
#include "payout/payout_data.h"

namespace zub {

Tdiscri_dep *discri_dep()
{
    // QPointer becomes null if the dialog is destroyed along with its parent, so the next call
    // builds a new one instead of returning a dangling pointer.
    static QPointer<Tdiscri_dep> instance;
    if (!instance)
        instance = new Tdiscri_dep(f_sistema);
    return instance;
}

Tdiscri_dep::Tdiscri_dep(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    setModal(true);
    ui.dbg_discri_dep->setColumns({{"numero", QString(), 70},
                                   {"nome", QString(), 220},
                                   {"qzub", QString(), 45},
                                   {"procedimento", QString(), 250},
                                   {"Valor_liquido", QString(), 95, false, Qt::AlignRight | Qt::AlignVCenter},
                                   {"loc_zub", QString(), 170},
                                   {"deposito", QString(), 85},
                                   {"r_social_zub", QString(), 220},
                                   {"cnpj_zub", QString(), 120},
                                   {"obs_zub", QString(), 150}});
    ui.dbg_discri_dep->setReadOnly(true);
    // The date hides while the removal is ticked; the button beside it stays put.
    keepPlaceWhenHidden({ui.lb_alter_data_dep, ui.dtp_alter_data_dep});
    connect(ui.chb_retira_data_dep, &QCheckBox::toggled, this, &Tdiscri_dep::chb_retira_data_depClick);
    onClick(ui.bt_alter_data_dep, this, &Tdiscri_dep::bt_alter_data_depClick);
}

void Tdiscri_dep::showRows()
{
    // The data module in force (a new login brings another one).
    ui.dbg_discri_dep->setDataSource(payoutData().ds_dt_dep);
    exec();
}

void Tdiscri_dep::showEvent(QShowEvent *event)
{
    ui.dtp_alter_data_dep->setDate(clock().today());
    // Applies the removal box's kept state to the date's visibility before the dialog appears.
    chb_retira_data_depClick();
    QDialog::showEvent(event);
}

void Tdiscri_dep::chb_retira_data_depClick()
{
    const bool removing = ui.chb_retira_data_dep->isChecked();
    ui.dtp_alter_data_dep->setVisible(!removing);
    ui.lb_alter_data_dep->setVisible(!removing);
}

void Tdiscri_dep::bt_alter_data_depClick()
{
    const bool removing = ui.chb_retira_data_dep->isChecked();
    // A typed date the picker refused stays as typed; nothing is written.
    if (!removing && !ui.dtp_alter_data_dep->check(true))
        return;
    // An empty optional makes saveDepositDates remove the date; a date is passed only after the
    // picker's check accepted it.
    const std::optional<QDate> date = removing ? std::nullopt : std::optional<QDate>(ui.dtp_alter_data_dep->date());
    ClientDataSet *rows = payoutData().cds_dt_dep;
    saveDepositDates(*rows, date);
    // The new dates show in the run's list of professionals.
    attempt(QStringLiteral("A lista de depósitos não foi lida de novo"), [&] {
        // The refreshes run only after saveDepositDates has returned; DepositResult::list may give
        // null, so that pointer is checked before use.
        if (rows->isActive())
            rows->refresh();
        ClientDataSet *professionals = DepositResult::list(kPerProfessional);
        if (professionals && professionals->isActive())
            professionals->refresh();
    });
    // Ends the modal exec started in showRows.
    accept();
}

} // namespace zub
