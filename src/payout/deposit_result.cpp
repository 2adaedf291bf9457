/*
 * Builds a run's payer from a company list, turns the run's parameters into bound statement
 * values, and counts which mail rows already went.
 */
#include "payout/deposit_result.h"

#include "core/base/numfmt.h"
#include "core/data/dataset.h"

namespace zub {

DepositPayer DepositPayer::fromCurrentRow(const ClientDataSet *companies)
{
    DepositPayer p;
    // A missing or closed list, or one with no current row, gives id 0, which chosen() rejects.
    if (!companies || !companies->isActive() || companies->recNo() < 0)
        return p;
    p.id = companies->asInteger("id_prest");
    p.r_social = companies->text("r_social");
    p.exige_lanc_ind = companies->text("exige_lanc_ind");
    p.imposto_total = companies->asFloat("imposto_total");
    return p;
}

QVariantMap DepositParams::values() const
{
    QVariantMap v;
    v.insert("mes_ini", monthStart());
    // The month is the half-open range from its first day up to the first of the next month.
    v.insert("mes_fim", firstOfNextMonth(workDate));
    v.insert("pagador", QString::number(payer.id));
    for (int i = 0; i < 7; ++i)
        v.insert(QStringLiteral("loc%1").arg(i + 1), place(i).isNull() ? QStringLiteral("") : place(i));
    v.insert("dt_solic", requestDate.value_or(QDate()));
    v.insert("exige_lanc_ind", payer.exige_lanc_ind.isNull() ? QStringLiteral("") : payer.exige_lanc_ind);
    return v;
}

QList<int> SentMail::unsent(const QStringList &keys) const
{
    // Works on a copy, and each occurrence of a key uses up one sent count: keys a, a, b with a
    // sent once give places 1 and 2.
    QHash<QString, int> toSkip = m_sent;
    QList<int> out;
    for (int i = 0; i < keys.size(); ++i) {
        int &skip = toSkip[keys[i]];
        if (skip > 0)
            --skip;
        else
            out << i;
    }
    return out;
}

QString SentMail::key(const QStringList &parts)
{
    // The unit separator never stands in a name or an amount.
    return parts.join(QChar(0x1f));
}

QString DepositResult::depositTotalText() const { return generalFormat(depositTotal); }
QString DepositResult::lunchTotalText() const { return generalFormat(lunchTotal); }

} // namespace zub
