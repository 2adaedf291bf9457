// The arithmetic of the surgeon form and the figures its save stores: the rows
// and totals, the fee split on each side of the days the rules changed, group
// and outside companies, partners, the anesthetist's percent and the
// not-billed box. Every expected text is worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "production/surgeon_fees.h"
#include "surgeon_entry.h"

using namespace zub::surgeon_fees;

namespace {

TEST(SurgeonRows, EachRowPricesItsQuantity)
{
    const struct {
        const char *quantity;
        RowInput row;
        RowFigures expected;
    } cases[] = {
        // 3 × 1800 gross, 3 × 1620 billed; the table amounts count in whole cents.
        {"3", {"", "1800", "1620", "100", "", 986.585, 422.82}, {"4860", "5400", "2959.77", "1268.46"}},
        {" 2 ", {"", "333.33", "309.9969", "100", "", 0, 0}, {"619.9938", "666.66", "0", "0"}},
        {"0", {"", "1800", "1620", "100", "", 986.58, 422.82}, {"0", "0", "0", "0"}},
        // A quantity that is not a whole number counts as nothing.
        {"1.5", {"", "1800", "1620", "100", "", 986.58, 422.82}, {"0", "0", "0", "0"}},
        {"2x", {"", "1800", "1620", "100", "", 986.58, 422.82}, {"0", "0", "0", "0"}},
        // A row whose list is empty shows no values.
        {"1", {"", "", "", "100", "", 0, 0}, {"0", "0", "0", "0"}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.quantity);
        c.row.quantity = c.quantity;
        const RowFigures f = rowFigures(c.row);
        EXPECT_EQ(f.billedTotal, c.expected.billedTotal);
        EXPECT_EQ(f.grossTotal, c.expected.grossTotal);
        EXPECT_EQ(f.prof, c.expected.prof);
        EXPECT_EQ(f.anest, c.expected.anest);
    }
    EXPECT_TRUE(isWholeQuantity("-2"));
    EXPECT_FALSE(isWholeQuantity(""));
    EXPECT_FALSE(isWholeQuantity("1,0"));
}

TEST(SurgeonRows, TotalsAddTheRowsAndCountEveryRowsUnitValue)
{
    const QList<RowInput> rows = {
        {"2", "100", "90", "100", "5", 60, 20},
        {"1", "50.5", "45.45", "100", "", 30.3, 0},
        // Quantity 0: only its gross unit value counts (in U).
        {"0", "200", "180", "100", "7", 50, 10},
    };
    QList<RowFigures> figures;
    for (const RowInput &r : rows)
        figures << rowFigures(r);
    const Totals t = totals(rows, figures);
    EXPECT_EQ(t.billed, "225.45");
    EXPECT_EQ(t.unitGross, "350.5");
    EXPECT_EQ(t.gross, "250.5");
    EXPECT_EQ(t.discounts, "10");
    EXPECT_EQ(t.prof, "150.3");
    EXPECT_EQ(t.anest, "40");
}

// An outside company's professional with fee percent 13, F 1000, U 1500,
// G 1100, D 10, table totals 700 and 180, row 1 with 20% for the anesthetist
// and 10% retention, a payer withholding 2% ISS.
EntryInput base()
{
    EntryInput in = zubtest::demoEntry();
    in.workDate = QDate(2020, 3, 15);
    in.totals = {"1000", "1500", "1100", "10", "700", "180"};
    in.quantity1 = "2";
    in.pAnest1 = 20.0;
    in.retention1 = 10.0;
    in.procedures = QStringList{"COLECISTECTOMIA", "", "APENDICECTOMIA"} + QStringList(8, QString());
    in.place = "Clínica Sant'Ana";
    in.observation = "obs";
    in.profName = "JULIANA D'ÁVILA LIMA";
    in.desco = 13.0;
    in.now = QDateTime(QDate(2020, 12, 17), QTime(9, 30, 5));
    return in;
}

TEST(SurgeonSave, FeeSplitByTheDayOfTheWorkDate)
{
    // The columns the fee rules write, in this order.
    const QStringList columns = {"tx_zelpa", "tx_anest",  "v_ret_p_zelpa", "v_anest", "v_prof",
                                 "iss_retido", "valor",   "vzub",          "v_menos_reten", "v_tot_zub",
                                 "reten",    "desc_n_socio", "v_imp_anest", "v_imp_prof",   "desc_equipamento"};
    const auto group = [](EntryInput &in) {
        in.groupCompany = "s";
        in.socio = "s";
        in.desco = 14.7;
        in.pAnest1 = 0.0;
        in.totals.discounts = "0";
    };
    const auto fractions = [](EntryInput &in) {
        in.totals.billed = "1234.56";
        in.pAnest1 = 30.0;
        in.desco = 14.7;
        in.totals.discounts = "12.5";
        in.payerIss = 2.5;
    };
    const struct {
        const char *name;
        std::function<void(EntryInput &)> change;
        QStringList expected;
    } cases[] = {
        // fa = 1000 × 20% × 13% = 26, anesthetist 200 − 26, fp = 800 × 13% = 104,
        // professional 800 − 104 − 10, fee 26 + 104.
        {"outside company", [](EntryInput &) {},
         {"13", "20", "130", "174", "686", "2", "1500", "1100", "1000", "1000", "10", "", "", "", "10"}},
        // A group company before the fixed fee: the professional's own 14.7.
        {"group 31/05/2016", [&](EntryInput &in) { group(in); in.workDate = QDate(2016, 5, 31); },
         {"14.7", "0", "147", "0", "853", "0.00", "1500", "1100", "1000", "1000", "10", "0", "", "", "0"}},
        {"group 01/06/2016", [&](EntryInput &in) { group(in); in.workDate = QDate(2016, 6, 1); },
         {"13.000", "0", "130", "0", "870", "0.00", "1500", "1100", "1000", "1000", "10", "0", "", "", "0"}},
        // An outside company keeps its own percent after that day too.
        {"outside 01/06/2016", [](EntryInput &in) { in.workDate = QDate(2016, 6, 1); in.desco = 14.7; },
         {"14.7", "20", "147", "170.6", "672.4", "0.00", "1500", "1100", "1000", "1000", "10", "", "", "", "10"}},
        // F 1234.56, a 30, t 14.7, D 12.5: fa 54.444096, fp 864.192 × 14.7% = 127.036224.
        {"31/12/2019", [&](EntryInput &in) { fractions(in); in.workDate = QDate(2019, 12, 31); },
         {"14.7", "30", "181.48032", "315.923904", "724.655776", "0.00", "1500", "1100", "1234.56", "1234.56",
          "10", "", "", "", "12.5"}},
        {"01/01/2020", [&](EntryInput &in) { fractions(in); in.workDate = QDate(2020, 1, 1); },
         {"14.7", "30", "181.48032", "315.923904", "724.655776", "2.5", "1500", "1100", "1234.56", "1234.56",
          "10", "", "", "", "12.5"}},
        {"31/03/2020", [](EntryInput &in) { in.workDate = QDate(2020, 3, 31); },
         {"13", "20", "130", "174", "686", "2", "1500", "1100", "1000", "1000", "10", "", "", "", "10"}},
        // From 01/04/2020 the parts are the table totals; the fee stays F × t.
        {"01/04/2020", [](EntryInput &in) { in.workDate = QDate(2020, 4, 1); },
         {"13", "20", "130", "180", "700", "2", "1500", "1100", "1000", "1000", "10", "", "", "", "10"}},
        {"not billed", [](EntryInput &in) { in.notBilled = true; },
         {"13", "20", "0.00", "174", "686", "2", "0.00", "0", "1000", "0.00", "0.00", "0.00", "0.00", "0.00",
          "10"}},
        {"not billed, partner", [](EntryInput &in) { in.notBilled = true; in.socio = "s"; },
         {"13", "20", "0.00", "174", "686", "2", "0.00", "0", "1000", "0.00", "0.00", "0.00", "0.00", "0.00",
          "0"}},
        // Row 1 without a procedure: no anesthetist's share, no retention.
        {"no procedure in row 1", [](EntryInput &in) { in.pAnest1 = QVariant(); in.retention1 = QVariant(); },
         {"13", "0", "130", "0", "860", "2", "1500", "1100", "1000", "1000", "", "", "", "", "10"}},
        // A professional without a fee percent pays no fee.
        {"no fee percent", [](EntryInput &in) { in.desco = QVariant(); },
         {"0", "20", "0", "200", "790", "2", "1500", "1100", "1000", "1000", "10", "", "", "", "10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryInput in = base();
        c.change(in);
        const EntryRow row = entryRow(in);
        for (int i = 0; i < columns.size(); ++i)
            EXPECT_EQ(row.text(columns[i]), c.expected[i]) << columns[i].toStdString();
    }
}

TEST(SurgeonSave, TheRowCarriesTheFormAndTheRegistersAndBindsTypedValues)
{
    const EntryRow row = entryRow(base());
    ASSERT_EQ(entryColumns().size(), 32);
    ASSERT_EQ(row.texts.size(), 32);
    const struct {
        const char *column, *text;
    } texts[] = {
        {"id_nome", "4"},
        {"nome", "JULIANA D'ÁVILA LIMA"},
        {"data", "2020-3-15"},
        {"procedimento", "COLECISTECTOMIA // APENDICECTOMIA"},
        {"qzub", "2"},
        {"loc_zub", "Clínica Sant'Ana"},
        {"obs_zub", "obs"},
        {"socio_zub", "n"},
        {"cnpj_zub", "52739146000157"},
        {"r_social_zub", "FERREIRA LIMA CIRURGIA LTDA"},
        {"id_prest_zub", "202"},
        {"tx_total_ate_medico", "27.5"},
        {"opta_simples", "n"},
        {"nom_prestador_pagador_zub", "HOSPITAL SANTA HELENA DE VALINHOS LTDA"},
        {"id_prestador_pagador", "197"},
        {"zub_user", "admin"},
        {"zub_dt_lanc", "2020-12-17 09:30:05"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(row.text(t.column), QString::fromUtf8(t.text)) << t.column;

    const QVariantMap v = row.boundValues();
    EXPECT_EQ(v.size(), 32);
    EXPECT_EQ(v["data"], QVariant(QDate(2020, 3, 15)));
    EXPECT_EQ(v["zub_dt_lanc"], QVariant(QDateTime(QDate(2020, 12, 17), QTime(9, 30, 5))));
    EXPECT_EQ(v["qzub"].typeId(), QMetaType::Int);
    EXPECT_EQ(v["qzub"].toInt(), 2);
    EXPECT_EQ(v["valor"].typeId(), QMetaType::Double);
    EXPECT_EQ(v["valor"].toDouble(), 1500);
    EXPECT_EQ(v["tx_zelpa"].toDouble(), 13);
    // Empty amounts are zero; the payer's id is a text column.
    EXPECT_EQ(v["desc_n_socio"].typeId(), QMetaType::Double);
    EXPECT_EQ(v["desc_n_socio"].toDouble(), 0);
    EXPECT_EQ(v["id_prestador_pagador"], QVariant(QString("197")));
    EXPECT_EQ(v["nome"], QVariant(QString("JULIANA D'ÁVILA LIMA")));

    // The group fee's text reads as 13.
    EntryInput group = base();
    group.groupCompany = "s";
    EXPECT_EQ(entryRow(group).boundValues()["tx_zelpa"].toDouble(), 13);

    EntryRow bad = row;
    bad.texts[5] = "2.5"; // qzub
    EXPECT_THROW(bad.boundValues(), std::invalid_argument);

    EXPECT_TRUE(insertSql().startsWith("insert into zubernacolo (id_nome,nome,data,procedimento,valor,qzub,"));
    EXPECT_TRUE(insertSql().endsWith(":zub_user,:zub_dt_lanc)"));
}

} // namespace
