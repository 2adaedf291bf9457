#pragma once
// The data of the payout screens: the deposit screen's choosers, the fee that
// payout charges, the run's working selections, its four result lists and its
// result, the lists of the deposit dates and the deposit report, and the mail
// log.
#include <memory>

#include "core/data/checkedwrite.h"
#include "core/data/u_dm.h"
#include "payout/deposit_result.h"

namespace zub {

class PayoutData : public DataGroup {
    Q_OBJECT
public:
    explicit PayoutData(Tdm *owner);

    // The deposit screen's choosers: request dates and places of the month.
    ClientDataSet *cds_dt_sol;
    ClientDataSet *cds_gera_locais;
    // The first place's row of local_zub.
    ClientDataSet *cds_loc_mail;
    // The transfer fee of bank '1'.
    ClientDataSet *cds_doc;

    // Working selections of the run: the rows charged a fee line, and the
    // month's companies with their withholding.
    ClientDataSet *cds_almdoc;
    ClientDataSet *cds_doc_pag;
    ClientDataSet *cds_pre_gera;

    // The result lists; their statements are set by the run. Only the
    // per-professional and per-place lists declare their fields; the company
    // lists show every column they select.
    ClientDataSet *cds_gera_ret;       // per professional
    DataSource *ds_gera_ret;
    ClientDataSet *cds_soma_dep_plant; // per billing place
    DataSource *ds_soma_dep_plant;
    ClientDataSet *cds_gera_ret2;      // invoices of the group's companies
    ClientDataSet *cds_gera_ret3;      // invoices of outside companies
    // The last deposit run's result (deposit_run.h): none before the first run,
    // after one that was refused or failed, and after a new login. While a run
    // works, depositRunning holds and no other run starts.
    std::unique_ptr<DepositResult> depositRun;
    bool depositRunning = false;
    // Forgets the last run and closes its four lists (not while a run works).
    void forgetDepositRun();
    void closeDepositLists();
    // A new login starts without a run.
    void newLogin() override { forgetDepositRun(); }

    // Deposit dates: a year's rows without a date, and the production rows
    // behind one line of the deposit list.
    ClientDataSet *cds_falta_dep;
    DataSource *ds_falta_dep;
    ClientDataSet *cds_dt_dep;
    DataSource *ds_dt_dep;
    // Number and status of an invoice.
    ClientDataSet *cds_n_not;

    // The mail log of the month searched (none before the first search).
    ClientDataSet *cds_le_mail;
    DataSource *ds_le_mail;
};

PayoutData &payoutData();

// What is said of the mail-log row of a message sent to `to` (none: the
// message the screen shows).
CheckedWriteTexts sentMailLogTexts(const QString &to = QString());
// Writes the mail-log row (cont_mail_notas) of a message the server accepted:
// row holds every column but data_envio, which is now, to the second as the
// column keeps it. A checked insert (core/data/checkedwrite.h): after a lost
// commit answer the row is looked up by the id it got and its values, and a
// row found is never written again. Throws as runCheckedInsert does.
WriteOutcome logSentMail(QVariantMap row, const QString &howToCheck);

} // namespace zub
