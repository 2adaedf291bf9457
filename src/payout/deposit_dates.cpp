/*
 * Reads and stamps the production rows behind one line of the deposit run's per-professional list.
 * loadDepositDetail assembles the detail statement from fixed SQL pieces, binds the run's month
 * and payer and the line's professional and place, and opens cds_dt_dep. saveDepositDates writes
 * or clears the deposit date on every row of a given list in one statement. It then confirms the
 * result by counting the listed rows that hold that value, through attemptCheckedWrite.
 */
#include "payout/deposit_dates.h"

#include <QSqlQuery>

#include "core/base/helpers.h"
#include "core/data/builtsql.h"
#include "core/data/checkedwrite.h"
#include "core/data/u_dm.h"
#include "payout/deposit_result.h"
#include "payout/payout_data.h"
#include "payout/payout_sql.h"

namespace zub {

void loadDepositDetail(const DepositResult &result, const ClientDataSet::RowRef &line)
{
    namespace sql = payout_sql;
    const QVariant request = line.value("dt_solic_nota");
    // A request date counts only when it is non-null and valid. Only then is the request clause
    // placed between the head and tail, and dt_solic bound.
    const bool byRequest = !request.isNull() && request.toDate().isValid();
    ClientDataSet *rows = payoutData().cds_dt_dep;
    // The dataset is closed before its statement changes, so the next open runs the new one.
    rows->close();
    rows->setSql(QString::fromLatin1(sql::kDtDepHead) + (byRequest ? QString::fromLatin1(sql::kDtDepRequest) : "") +
                 QString::fromLatin1(sql::kDtDepTail));
    const QDate month = result.params.workDate;
    rows->setParam("mes_ini", firstOfMonth(month));
    rows->setParam("mes_fim", firstOfNextMonth(month));
    // The payer's id is bound as text.
    rows->setParam("id_prest", QString::number(result.params.payer.id));
    rows->setParam("id_nome", line.value("id_nome"));
    rows->setParam("loc_dep1", line.text("loc_zub"));
    if (byRequest)
        rows->setParam("dt_solic", request.toDate());
    rows->open();
}

bool saveDepositDates(const ClientDataSet &rows, const std::optional<QDate> &date)
{
    // With no rows listed the database is not touched, and the call reports success.
    if (!rows.isActive() || rows.isEmpty())
        return true;
    // One statement for every listed row: "numero in (:n0,:n1,...)".
    QVariantMap values;
    // Removing the date binds a NULL typed as a date rather than an untyped invalid value.
    values.insert("data_deposito", date ? QVariant(*date) : QVariant(QMetaType(QMetaType::QDate)));
    QVariantList numbers;
    for (int r = 0; r < rows.recordCount(); ++r)
        numbers << rows.valueAt(r, QStringLiteral("numero"));
    // Every listed numero becomes a placeholder (n0, n1, …) whose value goes into the same map.
    // The write and the count therefore bind identical parameters.
    const QString in = placeholderList(QStringLiteral("n"), numbers, values);
    const CheckedWriteTexts texts{QStringLiteral("Não foi gravada data de deposito"),
                                  QStringLiteral("A data de depósito pode não ter sido gravada"),
                                  date ? QStringLiteral("a data de depósito está gravada")
                                       : QStringLiteral("a data de depósito está retirada"),
                                  QStringLiteral("Abra o profissional na lista de depósitos de novo e confira a "
                                                 "coluna do depósito.")};
    return attemptCheckedWrite(
               dm->my_conexao_med, texts,
               [&] {
                   dm->sqlq_zub->run(QString::fromLatin1(payout_sql::kDepositDateWrite) +
                                         QString::fromLatin1(payout_sql::kDepositDateListed) + in,
                                     values);
               },
               [&] {
                   QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(payout_sql::kDepositDateCount) + in, values);
                   // The dates count as stored only when the count matches the number of listed
                   // rows: with 5 rows listed and 4 counted, the check fails.
                   return q.next() && q.value(0).toInt() == rows.recordCount();
               })
        .has_value();
}

} // namespace zub
