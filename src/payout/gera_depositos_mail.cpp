// The deposit screen's outputs that read the last run's result: the deposit
// detail of one professional (a double click on the list), the invoice
// requests of the group's and of the outside companies, the payout statements
// and the system invoices.
#include "payout/gera_depositos.h"

#include "core/kit/dbgrid.h"
#include "payout/deposit_dates.h"
#include "payout/deposit_run.h"
#include "payout/invoice_requests.h"
#include "payout/payout_statements.h"
#include "payout/system_invoices.h"
#include "payout/u_dep.h"
#include "payout/u_m_geridas.h"
#include "payout/u_m_relatorio.h"

namespace zub {

void TGeraDepositos::connectMailOutputs()
{
    connect(ui.dbg_gera_ret, &QAbstractItemView::doubleClicked, this, &TGeraDepositos::dbg_gera_retDblClick);
    onClick(ui.bt_sol_not_ger, &TGeraDepositos::bt_sol_not_gerClick);
    onClick(ui.bt_sol_not_ext, &TGeraDepositos::bt_sol_not_extClick);
    onClick(ui.bt_relatorio, &TGeraDepositos::bt_relatorioClick);
    onClick(ui.bt_lan_not_ger, &TGeraDepositos::bt_lan_not_gerClick);
}

void TGeraDepositos::dbg_gera_retDblClick(const QModelIndex &index)
{
    guard([&] {
        const DepositResult *result = depositResult();
        ClientDataSet *professionals = DepositResult::list(kPerProfessional);
        if (!result || !index.isValid() || !professionals || !professionals->isActive() ||
            index.row() >= professionals->recordCount())
            return;
        // The line double-clicked becomes the list's current row.
        professionals->moveTo(index.row());
        loadDepositDetail(*result, professionals->rowAt(index.row()));
        discri_dep()->showRows();
    });
}

namespace {
QList<int> chooseCompanies(const QStringList &captions) { return f_mail_geridas()->choose(captions); }
// The competence picker holds a whole date (else it is marked and said).
bool competenceAccepted(Screen *screen, DatePicker *picker)
{
    picker->check(false);
    return screen->inputsAccepted({picker});
}
} // namespace

void TGeraDepositos::bt_sol_not_gerClick()
{
    guard([&] {
        if (!competenceAccepted(this, ui.dtp_comp_notas))
            return;
        if (runInvoiceRequests({RequestRun::Group, ui.bt_sol_not_ger->text(), ui.dtp_comp_notas->date(), true,
                                {this, ui.pg1, ui.lb_pb1}, chooseCompanies})) {
            ui.bt_sol_not_ger->hide();
            ui.bt_lan_not_ger->hide();
        }
    });
}

void TGeraDepositos::bt_sol_not_extClick()
{
    guard([&] {
        if (!competenceAccepted(this, ui.dtp_comp_notas))
            return;
        if (runInvoiceRequests({RequestRun::Outside, ui.bt_sol_not_ext->text(), ui.dtp_comp_notas->date(),
                                ui.chb_sms_ext->isChecked(), {this, ui.pg1, ui.lb_pb1}, chooseCompanies})) {
            ui.chb_sms_ext->hide();
            ui.bt_sol_not_ext->hide();
        }
    });
}

void TGeraDepositos::bt_relatorioClick()
{
    guard([&] {
        if (runPayoutStatements({ui.bt_relatorio->text(), {this, ui.pg1, ui.lb_pb1},
                                 [](const QStringList &captions) { return f_relatorio()->choose(captions); }}))
            ui.bt_relatorio->hide();
    });
}

void TGeraDepositos::bt_lan_not_gerClick()
{
    guard([&] {
        if (!competenceAccepted(this, ui.dtp_comp_notas))
            return;
        if (launchSystemInvoices({ui.bt_lan_not_ger->text(), ui.dtp_comp_notas->date(), {this, ui.pg1, ui.lb_pb1}}))
            ui.bt_lan_not_ger->hide();
    });
}

} // namespace zub
