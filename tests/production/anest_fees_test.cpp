// The anesthetists' entry form: its calculator, divider and sums worked out by
// hand, the guards of its save, and its statements run on a real server: the
// three eras of the daily-rate totals, the lists' name and place conditions,
// and the row the save stores.
#include <gtest/gtest.h>

#include <functional>

#include "fee_statements.h"
#include "production/anest_fees.h"

using namespace zub::anest_fees;

namespace {

// A professional of the group firm QK (tx_ate_medico 27.5) and one of an
// outside company (tx_ate_medico 20), both with fee percent 14.7.
Professional groupProf()
{
    // The 7 is stored as id_nome, 114 as id_prest_zub, "s" as socio_zub and "n" as opta_simples,
    // as the stored-row check at the end of this file shows; 14.7 is the fee percent and 27.5 the
    // txAteMedico.
    return {{7, "ANA D'AVILA", "11222333000144", 114, "QK SERVICOS MEDICOS LTDA", "s", "n"}, 14.7, 27.5};
}

// Differs from groupProf in its numbers and company, in the two flags swapped, and in a
// txAteMedico of 20, so the professional's value divides by 0.8 instead of 0.725.
Professional outsideProf()
{
    return {{8, "BRUNO LIMA", "52739146000157", 202, "LIMA ANESTESIA LTDA", "n", "s"}, 14.7, 20.0};
}

// Each row types the daily value and the count as text and checks the texts the form shows; the
// first: 450 × 10 = 4500, gross 4500 / (1 − 27.5/100) = 6206.896… shown as 6206.9, and 6206.896… ×
// (1 − 13/100) = 5400 for the professional.
TEST(AnestCalculator, WorkedCases)
{
    const struct {
        const char *what;
        const char *daily, *days;
        QDate date;
        Professional prof;
        const char *total, *gross, *fee, *prof_;
    } cases[] = {
        // 4500 / 0.725 × 0.87
        {"group company", "450", "10", QDate(2017, 3, 15), groupProf(), "4500", "6206.9", "13.000", "5400"},
        {"first day of the group fee", "450", "10", QDate(2016, 6, 1), groupProf(), "4500", "6206.9", "13.000", "5400"},
        // The day before, the group company pays desco: 4500 / 0.725 × 0.853 = 5294.48275…
        {"group company before 01/06/2016", "450", "10", QDate(2016, 5, 31), groupProf(), "4500", "6206.9", "14.7",
         "5294.48"},
        // 4500 / 0.8 × 0.853 = 4798.125, half away from zero
        {"outside company", "450", "10", QDate(2020, 3, 15), outsideProf(), "4500", "6206.9", "14.7", "4798.13"},
        // 999.99 / 0.725 = 1379.2965…
        {"cents", "333.33", "3", QDate(2020, 3, 15), outsideProf(), "999.99", "1379.3", "14.7", "1066.24"},
        // 901 / 0.725 × 0.87
        {"decimal comma", "450,5", "2", QDate(2020, 3, 15), groupProf(), "901", "1242.76", "13.000", "1081.2"},
        // "##.##" shows zero as nothing
        {"zero", "0", "5", QDate(2020, 3, 15), groupProf(), "", "", "13.000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // calculate receives the typed texts as they stand, so reading a decimal comma and
        // rounding to cents are part of what each row checks.
        const Calculation r = calculate({c.daily, c.days, c.date, c.prof});
        EXPECT_EQ(r.problem, "");
        EXPECT_EQ(r.total.text, c.total);
        EXPECT_EQ(r.gross.text, c.gross);
        // The fee is compared as text: the group firm from 01/06/2016 shows "13.000", and every
        // other row shows the professional's own 14.7.
        EXPECT_EQ(r.fee, c.fee);
        EXPECT_EQ(r.prof.text, c.prof_);
        // The numeric value must equal its text read back, so the value holds the same cents the
        // form shows; an empty text stands for 0.
        EXPECT_DOUBLE_EQ(r.prof.value, QString(c.prof_).isEmpty() ? 0 : QString(c.prof_).toDouble());
    }
}

TEST(AnestCalculator, RefusesWhatItCannotCompute)
{
    Professional whole = groupProf();
    // A txAteMedico of 100 leaves 1 − 100/100 = 0 to divide by, so the calculator gives the last
    // message instead of a value.
    whole.txAteMedico = 100.0;
    const struct {
        const char *daily, *days;
        Professional prof;
        const char *problem;
    } cases[] = {
        {"abc", "10", groupProf(), "Valor inválido em Valor liquido da diaria de anestesia: abc"},
        {"450", "", groupProf(), "Preencha o campo Quant. de diarias: ele está vazio."},
        {"450", "1.234,5", groupProf(), "Valor inválido em Quant. de diarias: 1.234,5"},
        {"450", "10", whole,
         "A empresa de ANA D'AVILA tem 100% de taxa total até o médico: o valor do profissional não pode ser "
         "calculado."},
    };
    // Only the problem text is compared; the date lies in the period of the group fee.
    for (const auto &c : cases)
        EXPECT_EQ(calculate({c.daily, c.days, QDate(2020, 3, 15), c.prof}).problem, c.problem) << c.daily;
}

TEST(AnestCalculator, TheSaveStoresItsOwnFeeForOutsideCompanies)
{
    // The calculator prices an outside company with desco; the save stores 14.700.
    EXPECT_EQ(calculatorFee(QDate(2020, 3, 15), outsideProf()), "14.7");
    // The save writes its percent with three decimals, and before 01/06/2016 even the group firm
    // stores 14.700.
    EXPECT_EQ(savedFee(QDate(2020, 3, 15), outsideProf()), "14.700");
    EXPECT_EQ(savedFee(QDate(2020, 3, 15), groupProf()), "13.000");
    EXPECT_EQ(savedFee(QDate(2016, 5, 31), groupProf()), "14.700");
}

// The net is read with a thousands comma ("1,234.50") while the count takes a decimal comma ("2,5"
// is 2.5, so 1000 / 2.5 = 400.00); an empty net divides as 0, and a zero, empty or unreadable
// count is refused with no per-day text.
TEST(AnestDivider, MonthNetByCount)
{
    const struct {
        const char *net, *count, *perDay, *problem;
    } cases[] = {
        {"1,234.50", "2", "617.25", ""},
        {"1,000.00", "3", "333.33", ""},
        {"1,000.00", "2,5", "400.00", ""},
        {"", "2", "0.00", ""}, // no month totals
        {"1,000.00", "0", "", "Informe em quant: uma quantidade diferente de zero."},
        {"1,000.00", "x", "", "Valor inválido em quant: x"},
        {"1,000.00", "", "", "Preencha o campo quant: ele está vazio."},
    };
    for (const auto &c : cases) {
        const Division d = divide(c.net, c.count);
        EXPECT_EQ(d.problem, c.problem) << c.count;
        EXPECT_EQ(d.perDay.text, c.perDay) << c.count;
    }
}

// Rows with null days add to the net but not to the days: 10 + 2.5 + 0 = 12.5 days, 4500.5 + 100 +
// 1000.25 = 5600.75 net, and 5600.75 / 12.5 = 448.06 per day.
TEST(AnestSums, DaysNetAndNetPerDay)
{
    // Days of the rows that have them; every row's net; FORMAT() texts too.
    const DaySums s = soma_dia_anest({{10.0, 4500.5}, {QVariant(), 100.0}, {2.5, "1,000.25"}, {0.0, QVariant()}});
    // net and days are dereferenced below, so their presence is asserted first.
    ASSERT_TRUE(s.net && s.days);
    EXPECT_EQ(s.net->text, "5600.75");
    // The nets the list shows to the cent add to what it shows: 2700.00 and
    // 999.99 (a sum of the raw figures would show 3700).
    EXPECT_EQ(soma_dia_anest({{6.0, 2700.0029304}, {1.0, 999.9935}}).net->text, "3699.99");
    EXPECT_EQ(s.days->text, "12.5");
    EXPECT_EQ(s.perDay.text, "448.06");

    // Without days the net per day is "0.00"; an empty list leaves the labels alone.
    const DaySums noDays = soma_dia_anest({{QVariant(), 300.0}});
    // A list with nets but no days still sets the net, and leaves the days text empty.
    EXPECT_EQ(noDays.days->text, "");
    EXPECT_EQ(noDays.perDay.text, "0.00");
    const DaySums none = soma_dia_anest({});
    // An empty list sets neither net nor days, yet the per-day text is still "0.00".
    EXPECT_FALSE(none.net || none.days);
    EXPECT_EQ(none.perDay.text, "0.00");
}

// For each listing, its eras in the order eras() gives them must start and end open and meet day
// to day, so any work date falls in exactly one era.
TEST(AnestSearches, EachListingsErasCoverEveryDayOnce)
{
    for (Listing l : {Listing::ProfessionalRows, Listing::ProfessionalTotals, Listing::DailyRateRows,
                      Listing::DailyRateTotals}) {
        QList<Era> own;
        for (const Era &e : eras())
            if (e.listing == l)
                own << e;
        ASSERT_FALSE(own.isEmpty());
        EXPECT_TRUE(own.first().from.isNull());
        EXPECT_TRUE(own.last().to.isNull());
        // Each era begins the day after the one before ends: a gap would leave dates with no
        // statement, and an overlap would give them two.
        for (int i = 1; i < own.size(); ++i)
            EXPECT_EQ(own[i].from, own[i - 1].to.addDays(1));
    }
}

TEST(AnestSearches, StatementsBindTheirValues)
{
    const SearchInput in{QDate(2018, 12, 31), 197, "D'AVILA 50%_\\", "PVN 5 ANDAR", "BLOCO_CIRURGICO"};
    const Statement totals = statement(Listing::DailyRateTotals, in);
    // The keys come back sorted because values is a map; the totals listing binds no name.
    EXPECT_EQ(totals.values.keys(), (QStringList{"fim", "inicio", "local1_parte", "local2_parte", "pagador"}));
    EXPECT_EQ(totals.values["pagador"], "197");
    // The work date 31/12/2018 gives its month from the first day up to the first day of the next
    // month, so the year rolls over to 2019.
    EXPECT_EQ(totals.values["inicio"], QDate(2018, 12, 1));
    EXPECT_EQ(totals.values["fim"], QDate(2019, 1, 1));
    // The second place matches as a part of the stored place: it is wrapped in % with its
    // underscore escaped by a backslash.
    EXPECT_EQ(totals.values["local2_parte"], "%BLOCO\\_CIRURGICO%");

    const Statement rows = statement(Listing::ProfessionalRows, in);
    // The name is escaped the same way, with a backslash before each of its %, _ and \, and the
    // whole is wrapped in %; the first place binds as typed, with no wildcards.
    EXPECT_EQ(rows.values["nome"], "%D'AVILA 50\\%\\_\\\\%");
    EXPECT_EQ(rows.values["local1"], "PVN 5 ANDAR");
    // The name reaches the server only as a bound value and is never spliced into the SQL text.
    EXPECT_FALSE(rows.sql.contains("D'AVILA"));
    // The daily-rate search needs both places; any non-empty pair passes.
    EXPECT_EQ(dailyRateSearchProblem("PVN 5 ANDAR", ""), "selecione os dois locais de zubernacolo");
    EXPECT_EQ(dailyRateSearchProblem("PVN 5 ANDAR", "BLOCO"), "");
}

// ---------------------------------------------------------------- the save

SaveInput validSave()
{
    // The values agree with one another (450 × 10 for groupProf in 2020 makes the 5400 in vProf),
    // so each guard case fails only on what its change touches.
    SaveInput in;
    in.prof = groupProf();
    in.workDate = QDate(2020, 3, 10);
    in.today = QDate(2020, 4, 15);
    in.payerId = 197;
    in.payerName = "HOSPITAL SANTA HELENA";
    in.place = "PVN 5 ANDAR";
    in.procedure = dailyRateItem();
    in.observation = "----";
    in.dailyValue = "450";
    in.days = "10";
    in.vProf = "5400";
    in.user = "admin";
    // The stored zub_dt_lanc drops the 345 ms and compares as 09:30:12.
    in.now = QDateTime(QDate(2020, 4, 15), QTime(9, 30, 12, 345));
    return in;
}

// Some cases break two inputs to show which guard runs first: a missing professional is reported
// before a missing payer, and a missing payer before a missing place.
TEST(AnestSave, GuardsInOrder)
{
    const struct {
        const char *what;
        std::function<void(SaveInput &)> change;
        const char *problem;
    } cases[] = {
        {"valid", [](SaveInput &) {}, ""},
        {"no professional", [](SaveInput &s) { s.prof.numero = QVariant(); s.payerId = QVariant(); },
         "Selecione um Profissional !"},
        {"today", [](SaveInput &s) { s.workDate = s.today; }, "Selecione uma data que não seja hoje!"},
        {"no payer", [](SaveInput &s) { s.payerId = QVariant(); s.place.clear(); }, "Indique a empresa pagadora"},
        {"no place", [](SaveInput &s) { s.place.clear(); }, "Selecione um local para zubernacolo."},
        {"letters in the daily value", [](SaveInput &s) { s.dailyValue = "4S0"; },
         "Valor inválido em Valor liquido da diaria de anestesia: 4S0"},
        {"no days", [](SaveInput &s) { s.days = ""; }, "Preencha o campo Quant. de diarias: ele está vazio."},
        {"fraction of a daily rate", [](SaveInput &s) { s.days = "2.5"; },
         "Valor inválido em Quant. de diarias: 2.5"},
        {"zero daily rates", [](SaveInput &s) { s.days = "0"; },
         "Informe em Quant. de diarias um número inteiro de diárias maior que zero para DIARIA ANESTESIA."},
        {"other items take any days", [](SaveInput &s) { s.procedure = "Advogado"; s.days = "0.5"; }, ""},
        {"letters in the professional's value", [](SaveInput &s) { s.vProf = "54OO"; },
         "Valor inválido em Valor prof: 54OO"},
        {"an empty value is 0", [](SaveInput &s) { s.vProf = ""; }, ""},
    };
    for (const auto &c : cases) {
        SaveInput in = validSave();
        c.change(in);
        // The whole-number rule for days holds only for dailyRateItem(), since Advogado passes
        // with 0.5; an empty vProf counts as 0.
        EXPECT_EQ(saveProblem(in), c.problem) << c.what;
    }
}

// ---------------------------------------------------------------- on the server

class AnestDbTest : public ::testing::Test {
protected:
    // One set of test databases serves the whole suite and is freed after its last test.
    static void SetUpTestSuite() { dbs = new zubtest::TestDatabases(false); }
    static void TearDownTestSuite() { delete dbs; dbs = nullptr; }
    // Every test starts from an empty zubernacolo, so the counts and sums below see only that
    // test's rows.
    void SetUp() override { dbs->exec(dbs->clientDb(), "delete from zubernacolo"); }

    // A production row with the columns the statements filter and sum; the days, the professional
    // and vProf default for rows that do not need them.
    struct Row {
        QDate data;
        const char *payer;
        const char *place;
        double vAnest;
        double txZelpa;
        double txAte;
        QVariant days = QVariant();
        int idNome = 1;
        const char *nome = "ANA SOUZA";
        double vProf = 0;
    };
    static void add(const Row &r)
    {
        // Every row is a DIARIA ANESTESIA entry, and the payer is stored as text ("197"), the form
        // in which the statements bind it.
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome,nome,data,procedimento,diarias_anest,v_anest,v_prof,tx_zelpa,"
                  "tx_total_ate_medico,loc_zub,id_prestador_pagador) values (?,?,?,?,?,?,?,?,?,?,?)",
                  {r.idNome, r.nome, r.data, "DIARIA ANESTESIA", r.days, r.vAnest, r.vProf, r.txZelpa, r.txAte,
                   r.place, r.payer});
    }

    static zubtest::TestDatabases *dbs;
};
zubtest::TestDatabases *AnestDbTest::dbs = nullptr;

// The two places passed to every daily-rate statement below.
const char *const kL1 = "PVN 5 ANDAR";
const char *const kL2 = "BLOCO CIRURGICO";

TEST_F(AnestDbTest, DailyRateTotalsOfTheThreeEras)
{
    const Row rows[] = {
        // From 01/09/2018: 86.2 % of the anesthesia total at the two places.
        {QDate(2018, 9, 3), "197", kL1, 1000, 13, 27.5},
        {QDate(2018, 9, 30), "197", kL2, 500, 13, 27.5},
        {QDate(2018, 9, 15), "197", "OUTRO", 300, 13, 27.5},
        {QDate(2018, 9, 10), "771", kL1, 777, 13, 27.5},
        {QDate(2018, 10, 1), "197", kL1, 999, 13, 27.5},
        // Up to 31/08/2018, every place: 1000 / 0.87 × 0.725 + 500 / 0.853 × 0.8 + 200 / 0.87 × 0.725.
        {QDate(2018, 8, 1), "197", kL1, 1000, 13, 27.5},
        {QDate(2018, 8, 31), "197", kL2, 500, 14.7, 20},
        {QDate(2018, 8, 15), "197", "OUTRO", 200, 13, 27.5},
        // Up to 31/05/2016: 2000 less 12.12 % is 1757.60, less 17.5 % of itself 1450.02.
        {QDate(2016, 5, 1), "197", kL1, 1000, 13, 27.5},
        {QDate(2016, 5, 31), "197", "OUTRO", 1000, 13, 27.5},
    };
    for (const Row &r : rows)
        add(r);

    // September 2018 counts 1000 + 500 at the two places (OUTRO, payer 771 and October are left
    // out), so its net is 1500 × 0.862 = 1293; August 2018 counts every place, 833.33 + 468.93 +
    // 166.67 = 1468.93; June 2016 has no rows, and then no row comes back, not a row of zeros.
    const struct {
        QDate workDate;
        int rows;
        double total;
        const char *withoutFee, *net;
    } cases[] = {
        {QDate(2018, 9, 1), 1, 1500, "1,500.00", "1,293.00"},
        {QDate(2018, 8, 31), 1, 1700, "1,700.00", "1,468.93"},
        {QDate(2016, 5, 31), 1, 2000, "1,757.60", "1,450.02"},
        {QDate(2016, 6, 1), 0, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.workDate.toString(Qt::ISODate).toStdString());
        // Only the work date, payer 197 and the two places are given; the name is empty.
        const auto got = zubtest::listRows(*dbs, statement(Listing::DailyRateTotals, {c.workDate, 197, "", kL1, kL2}));
        ASSERT_EQ(got.size(), c.rows);
        if (c.rows) {
            EXPECT_DOUBLE_EQ(got[0]["anest_total"].toDouble(), c.total);
            // sem_tx_zelpa and liquido_anest come back as text with thousands commas, while
            // anest_total is read as a number.
            EXPECT_EQ(got[0]["sem_tx_zelpa"].toString(), c.withoutFee);
            EXPECT_EQ(got[0]["liquido_anest"].toString(), c.net);
        }
    }
}

TEST_F(AnestDbTest, DailyRateRowsAndTheirSums)
{
    // Numbers 1 and 2 share a name and 3 is the anesthesia box; these are the cases the statement
    // must list once or leave out.
    dbs->exec(dbs->clientDb(), "delete from medicos");
    dbs->exec(dbs->clientDb(), "insert into medicos (numero,nome) values (1,'ANA SOUZA'),(2,'ANA SOUZA'),"
                               "(3,'Caixa Anestesia')");
    const Row rows[] = {
        // 5000 / 0.87 × 0.725 and 1000 / 0.853 × 0.8
        {QDate(2019, 2, 1), "197", kL1, 0, 13, 27.5, 10.0, 1, "ANA SOUZA", 5000},
        {QDate(2019, 2, 28), "197", kL2, 0, 14.7, 20, 2.0, 2, "ANA SOUZA", 1000},
        // No daily rates, the anesthesia box, another month: not listed.
        {QDate(2019, 2, 2), "197", kL1, 0, 13, 27.5, 0.0, 1, "ANA SOUZA", 300},
        {QDate(2019, 2, 3), "197", kL1, 0, 13, 27.5, QVariant(), 1, "ANA SOUZA", 300},
        {QDate(2019, 2, 4), "197", kL1, 0, 13, 27.5, 5.0, 3, "Caixa Anestesia", 300},
        {QDate(2019, 3, 1), "197", kL1, 0, 13, 27.5, 5.0, 1, "ANA SOUZA", 300},
    };
    for (const Row &r : rows)
        add(r);

    // Two namesakes in the registry list each row once.
    const auto got = zubtest::listRows(*dbs, statement(Listing::DailyRateRows, {QDate(2019, 2, 10), 197, "", kL1, kL2}));
    ASSERT_EQ(got.size(), 2);
    QList<DetailRow> detail;
    for (const auto &r : got)
        detail << DetailRow{r["diarias_anest"], r["v_prof_liquido"]};
    const DaySums s = soma_dia_anest(detail);
    EXPECT_EQ(s.days->text, "12");
    // 4166.67 and 937.87, as the list shows them.
    EXPECT_EQ(s.net->text, "5104.54");
    EXPECT_EQ(s.perDay.text, "425.38");
}

TEST_F(AnestDbTest, ProfessionalRowsFindTheChosenNameAndPlaces)
{
    // The ANAXB row would match an unescaped "ANA_B", because _ stands for any one character;
    // D'AVILA's April 2017 row at the second place matches, while its OUTRO, March and May rows
    // fall outside.
    const Row rows[] = {
        {QDate(2017, 4, 10), "197", kL1, 0, 13, 27.5, 1.0, 4, "ANA_B", 100},
        {QDate(2017, 4, 11), "197", kL1, 0, 13, 27.5, 1.0, 5, "ANAXB", 100},
        {QDate(2017, 4, 12), "197", kL2, 0, 13, 27.5, 1.0, 6, "D'AVILA", 100},
        {QDate(2017, 4, 13), "197", "OUTRO", 0, 13, 27.5, 1.0, 6, "D'AVILA", 100},
        {QDate(2017, 3, 31), "197", kL1, 0, 13, 27.5, 1.0, 6, "D'AVILA", 100},
        {QDate(2017, 5, 1), "197", kL1, 0, 13, 27.5, 1.0, 6, "D'AVILA", 100},
        // Up to 31/05/2016 the places match anywhere, and an empty second place matches every place.
        {QDate(2016, 4, 12), "197", "OUTRO", 0, 13, 27.5, 1.0, 6, "D'AVILA", 100},
    };
    for (const Row &r : rows)
        add(r);
    const struct {
        QDate date;
        const char *name, *place2;
        int rows;
    } cases[] = {
        {QDate(2017, 4, 1), "ANA_B", kL2, 1},
        {QDate(2017, 4, 1), "D'AVILA", kL2, 1},
        {QDate(2016, 4, 30), "D'AVILA", "", 1},
    };
    for (const auto &c : cases) {
        // The name is searched as typed, so it matches as a part of the stored name.
        const auto got = zubtest::listRows(*dbs, statement(Listing::ProfessionalRows, {c.date, 197, c.name, kL1, c.place2}));
        ASSERT_EQ(got.size(), c.rows) << c.name;
        // The one row found must carry exactly the chosen name.
        EXPECT_EQ(got[0]["nome"].toString(), c.name);
    }
}

// Each era's statement runs with a date inside that era, its from or, for the first era whose from
// is null, its to; listRows reports a server error as a failure, so every era's SQL must be
// accepted.
TEST_F(AnestDbTest, EveryEraRunsOnTheServer)
{
    for (const Era &e : eras()) {
        const QDate inside = e.from.isNull() ? e.to : e.from;
        zubtest::listRows(*dbs, statement(e.listing, {inside, 197, "ANA", kL1, kL2}));
    }
}

TEST_F(AnestDbTest, TheSaveStoresItsRowAndTheDeleteRemovesIt)
{
    SaveInput in = validSave();
    // runWrite returns the rows affected, so 1 means the insert stored one row.
    ASSERT_EQ(zubtest::runWrite(*dbs, insertSql(), saveValues(in)), 1);
    // The second save is not the daily-rate item and has no professional's value.
    in.procedure = "Advogado";
    in.vProf = "";
    ASSERT_EQ(zubtest::runWrite(*dbs, insertSql(), saveValues(in)), 1);

    // numero is read first, so the expected columns line up with index + 1.
    const auto rows = dbs->rows(dbs->clientDb(),
                                "select numero,id_nome,nome,data,procedimento,diarias_anest,v_prof,v_tot_zub,loc_zub,"
                                "obs_zub,v_unit_com_compl,tx_zelpa,socio_zub,cnpj_zub,r_social_zub,id_prest_zub,"
                                "tx_total_ate_medico,opta_simples,nom_prestador_pagador_zub,id_prestador_pagador,"
                                "zub_user,zub_dt_lanc from zubernacolo order by numero");
    ASSERT_EQ(rows.size(), 2);
    // These are 10 daily rates, v_prof 5400, tx_zelpa 13 (the group firm's saved fee), the
    // professional's and company's columns from groupProf, the payer id as the text "197", and the
    // time without its milliseconds.
    const QVariantList expected = {7, "ANA D'AVILA", QDate(2020, 3, 10), "DIARIA ANESTESIA", 10.0, 5400.0, 0.0,
                                   "PVN 5 ANDAR", "----", 0.0, 13.0, "s", "11222333000144",
                                   "QK SERVICOS MEDICOS LTDA", 114, 27.5, "n", "HOSPITAL SANTA HELENA", "197", "admin",
                                   QDateTime(QDate(2020, 4, 15), QTime(9, 30, 12))};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0][i + 1], expected[i]) << i;
    // Any other item stores 0 daily rates; an empty value is 0.
    EXPECT_EQ(rows[1][5], 0.0);
    EXPECT_EQ(rows[1][6], 0.0);

    // The delete is keyed by numero only.
    const QVariantMap key{{"numero", rows[0][0]}};
    EXPECT_EQ(zubtest::runWrite(*dbs, zub::fees::deleteSql(), key), 1);
    // A second delete of the same key affects no row, so a caller can tell a row already gone from
    // one it deleted.
    EXPECT_EQ(zubtest::runWrite(*dbs, zub::fees::deleteSql(), key), 0);
}

} // namespace
