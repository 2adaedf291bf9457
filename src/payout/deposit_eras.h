#pragma once
// The dated rules of the deposit list, in one table: which fee regimes apply to
// a work date, which statement each result list uses, and which withholding a
// group company gets. Every rule covers a closed range of calendar days (an
// open end where the rule has none); the deposit run asks this table and
// nothing else about dates.
#include <QDate>
#include <QList>

namespace zub {

enum class DatedRule {
    // Bank-transfer fee regimes (more than one can apply, in this order).
    FeeA,
    FeeB,
    FeeC,
    FeeD,
    // Withholding of a group company: the payer's total tax, or the four itemised rates.
    GroupRatePayerTax,
    GroupRateItemised,
    // Per-professional list.
    P1,
    P2,
    P3,
    P4,
    // Group companies' invoices.
    G1,
    G2,
    G3,
    G4,
    G5,
    G6,
    // Outside companies' invoices.
    E1,
    E2,
    E3,
    E4,
};

struct DatedRange {
    DatedRule rule;
    QDate first; // null: no lower end
    QDate last;  // null: no upper end
    bool covers(const QDate &d) const
    {
        return (first.isNull() || d >= first) && (last.isNull() || d <= last);
    }
};

// The whole table, in the order the rules are tried.
const QList<DatedRange> &depositDatedRules();

// The fee regimes that apply to a work date, in the order they run (none on or
// before 01/09/2012; A and then C in September 2030).
QList<DatedRule> feeRegimes(const QDate &workDate);

// The one statement era of each list for a work date. Work dates on or before
// 01/09/2012 take the oldest era of every list.
DatedRule professionalEra(const QDate &workDate);
DatedRule groupCompanyEra(const QDate &workDate);
DatedRule outsideCompanyEra(const QDate &workDate);
// GroupRatePayerTax up to 31/05/2016, GroupRateItemised from 01/06/2016.
DatedRule groupWithholding(const QDate &workDate);

} // namespace zub
