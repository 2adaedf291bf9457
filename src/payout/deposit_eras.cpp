/*
 * Holds the dated rule table and answers date questions by scanning it in order. feeRegimes
 * collects every fee regime whose range covers the work date, while the four era functions return
 * the first rule of one group that does. The group bounds rely on the enum's declared order, so
 * each group must stay contiguous in DatedRule.
 */
#include "payout/deposit_eras.h"

#include <stdexcept>

#include "core/base/firm_rules.h"

namespace zub {

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The eras that begin with the group fee, and those that end the day before.
using firm_rules::kGroupFeeFrom;
// Ends the day before kGroupFeeFrom, so the eras closing here and the ones opening at
// kGroupFeeFrom meet with no gap or overlap.
QDate beforeGroupFee() { return kGroupFeeFrom.addDays(-1); }

// The first rule of the kinds [from, to] that covers the date.
DatedRule eraOf(const QDate &workDate, DatedRule from, DatedRule to)
{
    // Bounds compare enum values, so from and to must be the first and last members of one
    // contiguous group; the first covering entry in table order wins.
    for (const DatedRange &r : depositDatedRules())
        if (r.rule >= from && r.rule <= to && r.covers(workDate))
            return r.rule;
    // Reached when no rule of the group covers the date, so callers get an exception rather than a
    // default era.
    throw std::logic_error("deposit eras: a work date outside every era");
}

} // namespace

const QList<DatedRange> &depositDatedRules()
{
    // Built once, on the first call; within each group the entries are tried top to bottom, and a
    // null QDate marks an open end.
    static const QList<DatedRange> rules = {
        {DatedRule::FeeA, d(2020, 8, 1), {}},
        {DatedRule::FeeB, d(2019, 9, 1), d(2020, 7, 31)},
        {DatedRule::FeeC, d(2030, 9, 1), d(2030, 9, 30)},
        {DatedRule::FeeD, d(2012, 9, 2), d(2019, 8, 31)},

        {DatedRule::GroupRatePayerTax, {}, beforeGroupFee()},
        {DatedRule::GroupRateItemised, kGroupFeeFrom, {}},

        {DatedRule::P1, d(2019, 10, 1), {}},
        {DatedRule::P2, kGroupFeeFrom, d(2019, 9, 30)},
        {DatedRule::P3, d(2012, 9, 2), beforeGroupFee()},
        {DatedRule::P4, {}, d(2012, 9, 1)},

        {DatedRule::G1, d(2020, 1, 1), {}},
        {DatedRule::G2, d(2019, 9, 1), d(2019, 12, 31)},
        {DatedRule::G3, d(2018, 12, 1), d(2019, 8, 31)},
        {DatedRule::G4, kGroupFeeFrom, d(2018, 11, 30)},
        {DatedRule::G5, d(2012, 9, 2), beforeGroupFee()},
        {DatedRule::G6, {}, d(2012, 9, 1)},

        {DatedRule::E1, d(2020, 1, 1), {}},
        {DatedRule::E2, d(2019, 3, 1), d(2019, 12, 31)},
        {DatedRule::E3, d(2012, 9, 2), d(2019, 2, 28)},
        {DatedRule::E4, {}, d(2012, 9, 1)},
    };
    return rules;
}

QList<DatedRule> feeRegimes(const QDate &workDate)
{
    QList<DatedRule> out;
    for (const DatedRange &r : depositDatedRules())
        if (r.rule >= DatedRule::FeeA && r.rule <= DatedRule::FeeD && r.covers(workDate))
            out << r.rule;
    return out;
}

DatedRule professionalEra(const QDate &workDate) { return eraOf(workDate, DatedRule::P1, DatedRule::P4); }
DatedRule groupCompanyEra(const QDate &workDate) { return eraOf(workDate, DatedRule::G1, DatedRule::G6); }
DatedRule outsideCompanyEra(const QDate &workDate) { return eraOf(workDate, DatedRule::E1, DatedRule::E4); }
DatedRule groupWithholding(const QDate &workDate)
{
    return eraOf(workDate, DatedRule::GroupRatePayerTax, DatedRule::GroupRateItemised);
}

} // namespace zub
