// The dated rules of the deposit list: every boundary on both sides.
#include <gtest/gtest.h>

#include "payout/deposit_eras.h"

using namespace zub;

namespace {

// Shorthand that keeps the case table on one line per date.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

TEST(DepositEras, EveryListChangesEraOnItsBoundaryDays)
{
    using R = DatedRule;
    // Each row is a date and the era each of the four lists must give for it. Rows come in pairs
    // on either side of a boundary: for example, 2019-12-31 and 2020-01-01 move the group list
    // from G2 to G1 and the outside list from E2 to E1, while the professional list stays at P1.
    const struct {
        QDate date;
        R professional, group, outside, groupRate;
    } cases[] = {
        {d(2030, 9, 15), R::P1, R::G1, R::E1, R::GroupRateItemised},
        {d(2020, 1, 1), R::P1, R::G1, R::E1, R::GroupRateItemised},
        {d(2019, 12, 31), R::P1, R::G2, R::E2, R::GroupRateItemised},
        {d(2019, 10, 1), R::P1, R::G2, R::E2, R::GroupRateItemised},
        {d(2019, 9, 30), R::P2, R::G2, R::E2, R::GroupRateItemised},
        {d(2019, 9, 1), R::P2, R::G2, R::E2, R::GroupRateItemised},
        {d(2019, 8, 31), R::P2, R::G3, R::E2, R::GroupRateItemised},
        {d(2019, 3, 1), R::P2, R::G3, R::E2, R::GroupRateItemised},
        {d(2019, 2, 28), R::P2, R::G3, R::E3, R::GroupRateItemised},
        {d(2018, 12, 1), R::P2, R::G3, R::E3, R::GroupRateItemised},
        {d(2018, 11, 30), R::P2, R::G4, R::E3, R::GroupRateItemised},
        {d(2016, 6, 1), R::P2, R::G4, R::E3, R::GroupRateItemised},
        {d(2016, 5, 31), R::P3, R::G5, R::E3, R::GroupRatePayerTax},
        {d(2012, 9, 2), R::P3, R::G5, R::E3, R::GroupRatePayerTax},
        // 01/09/2012 belongs to the era before it in every list.
        {d(2012, 9, 1), R::P4, R::G6, R::E4, R::GroupRatePayerTax},
        {d(2010, 1, 1), R::P4, R::G6, R::E4, R::GroupRatePayerTax},
    };
    // The trace puts the date in each failure message, so a wrong era points to its boundary.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(professionalEra(c.date), c.professional);
        EXPECT_EQ(groupCompanyEra(c.date), c.group);
        EXPECT_EQ(outsideCompanyEra(c.date), c.outside);
        EXPECT_EQ(groupWithholding(c.date), c.groupRate);
    }
}

TEST(DepositEras, FeeRegimesOnBothSidesOfEachBoundary)
{
    using R = DatedRule;
    // Unlike the eras, a date can have no fee regime (on or before 2012-09-01) or two at once.
    // Throughout September 2030 FeeC is added after FeeA, and the list is compared in that order.
    const struct {
        QDate date;
        QList<R> regimes;
    } cases[] = {
        {d(2012, 9, 1), {}},
        {d(2012, 9, 2), {R::FeeD}},
        {d(2019, 8, 31), {R::FeeD}},
        {d(2019, 9, 1), {R::FeeB}},
        {d(2020, 7, 31), {R::FeeB}},
        {d(2020, 8, 1), {R::FeeA}},
        {d(2030, 8, 31), {R::FeeA}},
        {d(2030, 9, 1), {R::FeeA, R::FeeC}},
        {d(2030, 9, 30), {R::FeeA, R::FeeC}},
        {d(2030, 10, 1), {R::FeeA}},
    };
    // Both dates of each boundary are listed, so a regime starting a day early or late fails here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(feeRegimes(c.date), c.regimes);
    }
}

} // namespace
