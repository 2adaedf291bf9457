#pragma once
// Fills the deposit report's input from the result of a deposit run: the rows
// of its three lists as they stand (their visible order), the month's banks and
// the invoices of the register that the group's rows link to, each read with
// one statement. What the run does not hold (the payer's two report switches,
// the payer as the screen shows it, the transfer fee, the user, the caption and
// the hour) the caller sets.
#include "payout/deposit_report.h"

namespace zub {

class ClientDataSet;
struct DepositResult;

// The rows, banks and invoices of `result`, and the payer, places, month and
// request date it ran with. Throws DbError when a statement fails.
void readDepositResult(const DepositResult &result, DepositReportInput &in);

// The rows of the lists alone.
QList<DepositReportProfessional> professionalRows(const ClientDataSet &list);
QList<DepositReportGroupInvoice> groupInvoiceRows(const ClientDataSet &list);
QList<DepositReportOutsideInvoice> outsideInvoiceRows(const ClientDataSet &list);

} // namespace zub
