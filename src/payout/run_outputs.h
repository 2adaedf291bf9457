#pragma once
// What the outputs of a deposit run (invoice requests, payout statements,
// system invoices) share: the run's result they work on, their access-log row
// and the row of the run's first place.
#include <QString>

namespace zub {

struct DepositResult;
struct DepositParams;

// The last run's result; when there is none, says that the list must be
// generated before `what` ("solicitar as notas") and returns null.
DepositResult *resultFor(const QString &what);

// The access-log row of an output: its button's caption, and the payer, the
// request date as the screen showed it and the first place of the run.
void logOutput(const QString &event, const DepositParams &params);

// The local_zub row of a place (empty texts when it has none). Throws DbError.
struct PlaceRow {
    QString id_local;
    QString cidade_local;
};
PlaceRow readPlace(const QString &place);

} // namespace zub
