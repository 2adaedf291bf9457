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
// two report buttons. Its result is one object that every later step (report,
// CSV, deposit dates, invoice requests, statements, system invoices) reads
// instead of the screen's controls; a new run replaces it whole, and a run that
// was refused or failed leaves none.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/data/dataset.h"
#include "core/base/helpers.h"
#include "core/kit/longrun.h"

namespace zub {

// The deposit-date options, in the order of the screen's radio group.
enum class DepositDateOption { Sim = 0, SomenteSemData = 1, Nao = 2 };

// The payer as the company list's current row holds it.
struct DepositPayer {
    int id = 0;
    QString r_social;
    QString exige_lanc_ind;
    double imposto_total = 0;

    bool chosen() const { return id > 0 && !r_social.isEmpty(); }
    // The current row of a company list (none when it is closed or empty).
    static DepositPayer fromCurrentRow(const ClientDataSet *companies);
};

// The date a missing request date is written (and compared) as.
inline const QDate kNoRequestDate(1899, 12, 30);

// What one run works on.
struct DepositParams {
    DepositPayer payer;
    QDate workDate;                   // its day chooses the dated rules, its month the rows
    QStringList places;               // places 1 to 7; an empty text admits rows without a place
    std::optional<QDate> requestDate; // the request-date filter, when it is on
    QString requestText;              // the request date as the screen shows it (access log)
    QString modo;                     // the contract's fee mode of the logged-in user
    QString login;                    // the logged-in user
    DepositDateOption depositOption = DepositDateOption::Nao;
    QDate depositDate;

    QString monthText() const { return workDate.toString(QStringLiteral("yyyy-MM")); }
    QDate monthStart() const { return firstOfMonth(workDate); }
    QString place(int i) const { return i < places.size() ? places.at(i) : QString(); }
};

// The four result lists of the payout data.
enum class DepositList { PerProfessional, PerPlace, GroupCompanies, OutsideCompanies };
inline constexpr DepositList kPerProfessional = DepositList::PerProfessional;
inline constexpr DepositList kPerPlace = DepositList::PerPlace;
inline constexpr DepositList kGroupCompanies = DepositList::GroupCompanies;
inline constexpr DepositList kOutsideCompanies = DepositList::OutsideCompanies;
inline constexpr DepositList kDepositLists[] = {kPerProfessional, kPerPlace, kGroupCompanies, kOutsideCompanies};

// What a run left.
struct DepositResult {
    DepositParams params;
    // The transfer fee charged, when a fee regime applied to the work date.
    std::optional<double> transferFee;
    int depositCount = 0;
    double depositTotal = 0;
    double lunchTotal = 0;

    QString depositCountText() const { return QString::number(depositCount); }
    QString depositTotalText() const;
    QString lunchTotalText() const;
    // The lists of the payout data that hold this result.
    static ClientDataSet *list(DepositList which);
};

enum class DepositOutcome { Ran, Refused, Failed };

// Runs the deposit list. Refused: a guard said why (no work date, no payer) or
// a run is already in progress; nothing written. Failed: every write of the
// run was rolled back and the error box named the step and the database's
// reason. The access-log row is written once, before the run's transaction.
DepositOutcome runDepositList(const DepositParams &params, const LongRunView &view = {});

// The run's writes and lists alone, as the whole of a unit of work its caller
// owns (runDepositList runs it in one, repeated whole when the connection is
// lost). It first takes the lock of the payer's month (core/data/unitlock.h):
// while another program runs that month it throws DbError of kind Busy.
std::unique_ptr<DepositResult> depositTransaction(const DepositParams &params, LongRunScope &progress,
                                                  QStringList &notices);

// The name of the lock a run holds for its payer and month.
QString depositLockKey(const DepositParams &params);

// The result of the last run, or null when there is none (no run yet, the
// last one was refused or failed, or it was cleared).
DepositResult *depositResult();
// Forgets the last run's result and closes its lists (not while a run works),
// so that no output works on a run the screen no longer shows.
void clearDepositResult();

} // namespace zub
