#pragma once
// The deposit list run: for one payer, one work month and up to seven billing
// places it writes the month's bank-transfer fee lines, the withholding
// percentage of every company and (on request) the deposit date, all in one
// transaction, and opens the four result lists:
//   cds_gera_ret        per professional (the screen's grid)
//   cds_soma_dep_plant  per billing place
//   cds_gera_ret2       invoices of the group's companies
//   cds_gera_ret3       invoices of outside companies
// The amounts of those lists are the database's own format() texts; the run
// only adds up the deposits and the lunch deductions for the screen's labels.
//
// The run is one function without widgets, called by the run button and by the
// two report buttons. Its result (deposit_result.h) is kept by the payout data
// and read by every later step instead of the screen's controls; a new run
// replaces it whole, and a run that was refused or failed leaves none, as does
// a new login.
#include <QString>
#include <QStringList>
#include <memory>

#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/kit/longrun.h"
#include "payout/deposit_result.h"

namespace zub {

enum class DepositOutcome { Ran, Refused, Failed };

// A database error of the run that names the step it broke (its text and kind
// are the cause's): a step of a repeated run names its own try.
class DepositStepError : public DbError {
public:
    DepositStepError(const DbError &cause, const QString &step) : DbError(cause), m_step(step) {}
    QString step() const { return m_step; }

private:
    QString m_step;
};

// Runs the deposit list. Refused: a guard said why (no work date, no payer) or
// a run is already in progress; nothing written. Failed: every write of the
// run was rolled back and the error box named the step and the database's
// reason. The access-log row is written once, before the run's transaction.
DepositOutcome runDepositList(const DepositParams &params, const LongRunView &view = {});

// The run's writes and lists alone, as the whole of a unit of work its caller
// owns (runDepositList runs it in one, repeated whole when the connection is
// lost). It first takes the lock of the payer's month (core/data/unitlock.h):
// while another program runs that month it throws DbError of kind Busy. A
// step that fails throws DepositStepError.
std::unique_ptr<DepositResult> depositTransaction(const DepositParams &params, LongRunScope &progress,
                                                  QStringList &notices);

// The name of the lock a run holds for its payer and month.
QString depositLockKey(const DepositParams &params);

// The result of the last run, or null when there is none (no run yet, the
// last one was refused or failed, it was cleared, or a new login came).
DepositResult *depositResult();
// Forgets the last run's result and closes its lists (not while a run works),
// so that no output works on a run the screen no longer shows.
void clearDepositResult();

} // namespace zub
