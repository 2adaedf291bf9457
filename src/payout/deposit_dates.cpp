#include "payout/deposit_dates.h"

#include "core/base/helpers.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"
#include "payout/payout_data.h"
#include "payout/payout_sql.h"

namespace zub {

void loadDepositDetail(const DepositResult &result, const ClientDataSet::RowRef &line)
{
    namespace sql = payout_sql;
    const QVariant request = line.value("dt_solic_nota");
    const bool byRequest = !request.isNull() && request.toDate().isValid();
    ClientDataSet *rows = payoutData().cds_dt_dep;
    rows->close();
    rows->setSql(QString::fromLatin1(sql::kDtDepHead) + (byRequest ? QString::fromLatin1(sql::kDtDepRequest) : "") +
                 QString::fromLatin1(sql::kDtDepTail));
    const QDate month = result.params.workDate;
    rows->setParam("mes_ini", firstOfMonth(month));
    rows->setParam("mes_fim", firstOfNextMonth(month));
    rows->setParam("id_prest", QString::number(result.params.payer.id));
    rows->setParam("id_nome", line.value("id_nome"));
    rows->setParam("loc_dep1", line.text("loc_zub"));
    if (byRequest)
        rows->setParam("dt_solic", request.toDate());
    rows->open();
}

int writeDepositDates(const ClientDataSet &rows, const std::optional<QDate> &date)
{
    if (!rows.isActive() || rows.isEmpty())
        return 0;
    // One statement for every listed row: "numero in (:n0,:n1,...)".
    QVariantMap values;
    values.insert("data_deposito", date ? QVariant(*date) : QVariant(QMetaType(QMetaType::QDate)));
    QStringList names;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString name = QStringLiteral("n%1").arg(r);
        names << u':' + name;
        values.insert(name, rows.valueAt(r, QStringLiteral("numero")));
    }
    return dm->sqlq_zub->run(QString::fromLatin1(payout_sql::kDepositDateWrite) + u'(' + names.join(u',') + u')',
                             values);
}

} // namespace zub
