/*
 * Helpers shared by the deposit-run outputs: resultFor fetches the last result or asks for the
 * list, logOutput writes the access-log row, and readPlace reads a place's id and city.
 */
#include "payout/run_outputs.h"

#include <QSqlQuery>

#include "core/base/prompts.h"
#include "core/data/u_dm.h"
#include "core/shell/accesslog.h"
#include "payout/deposit_run.h"
#include "payout/payout_sql.h"

namespace zub {

DepositResult *resultFor(const QString &what)
{
    DepositResult *result = depositResult();
    if (!result)
        prompts().message(QStringLiteral("Gere a lista de depósitos antes de ") + what + u'.');
    return result;
}

void logOutput(const QString &event, const DepositParams &params)
{
    grava_log(event, params.payer.r_social + u' ' + params.requestText + u' ' + params.place(0));
}

PlaceRow readPlace(const QString &place)
{
    QSqlQuery row = dm->sqlq_zub->read(QString::fromLatin1(payout_sql::kLocMail), {{"loc", place}});
    // Starts from empty strings so a place without a row yields empty texts; only the first row
    // found is used.
    PlaceRow p{QStringLiteral(""), QStringLiteral("")};
    if (row.next()) {
        p.id_local += row.value("id_local").toString();
        p.cidade_local += row.value("cidade_local").toString();
    }
    return p;
}

} // namespace zub
