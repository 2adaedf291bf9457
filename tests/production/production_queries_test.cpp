// The statements of the production and earnings queries and of the
// professional lists, run on a real server over small fixtures whose results
// were worked out by hand: the net deposit on each side of its two dates with
// the server's FORMAT() texts, namesakes kept apart, the sums of a month or a
// day, the staff that joined and left; and the delete window by level.
#include <gtest/gtest.h>

#include "core/base/numfmt.h"
#include "fee_statements.h"
#include "production/production_queries.h"

using namespace zub::production_queries;

namespace {

TEST(ProductionDelete, TheWindowFollowsTheLevel)
{
    const QDateTime now(QDate(2020, 12, 17), QTime(9, 30));
    const struct {
        int level;
        QDate data;
        bool allowed;
    } cases[] = {
        // Level 0: the last 60 days (after 18/10/2020 09:30).
        {0, QDate(2020, 10, 19), true},
        {0, QDate(2020, 10, 18), false},
        {0, QDate(2020, 12, 30), true},
        // Any other level: the last 365 days (after 18/12/2019 09:30: 2020 has a 29 February).
        {1, QDate(2019, 12, 19), true},
        {1, QDate(2019, 12, 18), false},
        {2, QDate(2020, 10, 18), true},
        {1, QDate(), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(deletionAllowed(c.data, now, c.level), c.allowed) << c.level << " " << c.data.toString().toStdString();
        // The delete's own condition draws the same line.
        const zub::fees::Statement st = deleteWithinWindow(7, now, c.level);
        if (c.data.isValid()) {
            EXPECT_EQ(c.data > st.values["limite"].toDate(), c.allowed);
        }
    }
    EXPECT_EQ(monthTitle(QDate(2020, 3, 5)), "março/2020");
}

class QueriesDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dbs = new zubtest::TestDatabases(false); }
    static void TearDownTestSuite()
    {
        delete dbs;
        dbs = nullptr;
    }
    void SetUp() override
    {
        for (const char *t : {"zubernacolo", "medicos", "prestador"})
            dbs->exec(dbs->clientDb(), QString("delete from %1").arg(t));
    }
    static QList<QVariantMap> rows(const zub::fees::Statement &st) { return zubtest::listRows(*dbs, st); }
    static QStringList texts(const QList<QVariantMap> &rows, const QString &field)
    {
        QStringList out;
        for (const QVariantMap &r : rows)
            out << (r[field].isNull() ? QStringLiteral("NULL") : r[field].toString());
        return out;
    }

    // A production row of the earnings fixtures: deposited on 10/01/2021.
    struct Deposited {
        int idNome;
        const char *nome;
        QDate data;
        const char *socio;
        double vProf, txZelpa, txAte;
        int company = 300;
        const char *place = "PVN";
        QDate deposit = QDate(2021, 1, 10);
    };
    static void add(const Deposited &r)
    {
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome,nome,data,socio_zub,v_prof,tx_zelpa,tx_total_ate_medico,"
                  "id_prest_zub,r_social_zub,loc_zub,data_deposito,id_prestador_pagador) "
                  "values (?,?,?,?,?,?,?,?,'EMPRESA',?,?,'197')",
                  {r.idNome, r.nome, r.data, r.socio, r.vProf, r.txZelpa, r.txAte, r.company, r.place, r.deposit});
    }

    static zubtest::TestDatabases *dbs;
};
zubtest::TestDatabases *QueriesDbTest::dbs = nullptr;

// v_prof 1000 at 13 % and 27.5 %: 825 before 01/06/2016; 1000 / 0.87 × 0.725
// = 833.33 less 13 up to 30/09/2019; 833.33 from 01/10/2019; nothing for a
// company that is not a partner.
TEST_F(QueriesDbTest, TheNetDepositByTheWorkDate)
{
    const struct {
        QDate data;
        const char *socio;
        const char *net;
    } cases[] = {
        {QDate(2016, 5, 31), "s", "825.00"},
        {QDate(2016, 6, 1), "s", "820.33"},
        {QDate(2019, 9, 30), "s", "820.33"},
        {QDate(2019, 10, 1), "s", "833.33"},
        {QDate(2019, 10, 2), "n", "NULL"},
    };
    // Deposited on the 10th to the 14th, in the order of the cases.
    int day = 10;
    for (const auto &c : cases)
        add({1, "ANA", c.data, c.socio, 1000, 13, 27.5, 300, "PVN", QDate(2021, 1, day++)});
    add({1, "ANA", QDate(2020, 1, 5), "s", 1000, 13, 27.5, 300, "PVN", QDate(2021, 2, 1)}); // deposited later

    const auto byProf = rows(earningsOfProfessional({QDate(2021, 1, 1), QDate(2021, 1, 31), 1, "PV"}));
    ASSERT_EQ(byProf.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(byProf[i]["data"].toDate(), cases[i].data);
        EXPECT_EQ(byProf[i]["s_deposito"].isNull() ? QString("NULL") : byProf[i]["s_deposito"].toString(),
                  cases[i].net);
        EXPECT_DOUBLE_EQ(byProf[i]["s_dep_mais_impostos"].toDouble(), 1000);
    }
    // The deposit dates are both included; the place prefix matches itself.
    EXPECT_EQ(rows(earningsOfProfessional({QDate(2021, 1, 10), QDate(2021, 1, 14), 1, "PVN"})).size(), 5);
    EXPECT_EQ(rows(earningsOfProfessional({QDate(2021, 1, 1), QDate(2021, 1, 31), 1, "P_N"})).size(), 0);

    // One row for the professional: the sum of the four, with a thousands separator.
    const auto byCompany = rows(earningsOfCompanyProfessionals({QDate(2021, 1, 1), QDate(2021, 1, 31), 300, false}));
    ASSERT_EQ(byCompany.size(), 1);
    EXPECT_EQ(byCompany[0]["s_dep"].toString(), "3,299.00"); // 825 + 820.333… × 2 + 833.333…
}

// Namesakes are neither merged nor multiplied, and "Ordernar por valor"
// orders by the number.
TEST_F(QueriesDbTest, NamesakesKeepTheirOwnSumsAndValueOrderIsNumeric)
{
    dbs->exec(dbs->clientDb(), "insert into prestador (id_prest, r_social, empresa_do_grupo, imposto_total) values "
                               "(300, 'CLINICA SAO JOSE LTDA', 's', 10), (301, 'CLINICA SAO JOSE LTDA', 's', 20), "
                               "(302, 'OUTRA LTDA', 'n', 0)");
    dbs->exec(dbs->clientDb(), "insert into medicos (numero, nome, cpf) values (1, 'JOSE SILVA', '111'), "
                               "(2, 'JOSE SILVA', '222'), (3, 'MARIA', '333')");
    add({1, "JOSE SILVA", QDate(2020, 1, 5), "s", 870, 13, 27.5, 300});  // net 725
    add({2, "JOSE SILVA", QDate(2020, 1, 6), "s", 1480.8, 13, 27.5, 300}); // net 1234
    add({3, "MARIA", QDate(2020, 1, 7), "s", 200, 13, 27.5, 301});
    add({3, "MARIA", QDate(2020, 1, 8), "n", 50, 13, 27.5, 302});

    CompanyEarnings byCompany{QDate(2021, 1, 1), QDate(2021, 1, 31), true, true, {}};
    const auto companies = rows(earningsByCompany(byCompany));
    EXPECT_EQ(texts(companies, "s_dep_mais_impostos"), (QStringList{"2,350.80", "200.00"}));
    EXPECT_EQ(texts(companies, "imposto_total"), (QStringList{"10", "20"}));
    // Every company, not only the group's.
    byCompany.groupOnly = false;
    EXPECT_EQ(rows(earningsByCompany(byCompany)).size(), 3);
    // One payer only.
    byCompany.everyPayer = false;
    byCompany.payerId = 771;
    EXPECT_EQ(rows(earningsByCompany(byCompany)).size(), 0);

    CompanyProfessionals prof{QDate(2021, 1, 1), QDate(2021, 1, 31), 300, false};
    EXPECT_EQ(texts(rows(earningsOfCompanyProfessionals(prof)), "cpf"), (QStringList{"111", "222"}));
    prof.byValue = true;
    EXPECT_EQ(texts(rows(earningsOfCompanyProfessionals(prof)), "s_dep"), (QStringList{"725.00", "1,234.00"}));
    EXPECT_DOUBLE_EQ(formattedSum({"725.00", "1,234.00", QVariant()}), 1959);
}

// The label beside the earnings adds the texts the grid shows: to the cent,
// however many rows, as the general format writes it.
TEST(EarningsSum, AddsTheShownTextsToTheCent)
{
    const struct {
        const char *text;
        int rows;
        const char *shown;
    } cases[] = {
        {"4,321.09", 23, "99385.07"},
        {"1,234.56", 53, "65431.68"},
        {"100.01", 44, "4400.44"},
        {"-0.10", 3, "-0.3"},
    };
    for (const auto &c : cases) {
        QList<QVariant> column(c.rows, QString::fromLatin1(c.text));
        column << QVariant() << QString();
        EXPECT_EQ(zub::generalFormat(formattedSum(column)), QString::fromLatin1(c.shown)) << c.text << " x" << c.rows;
    }
}

// Four rows over two places and two payers, and one on another day and in
// another month.
TEST_F(QueriesDbTest, TheSumsOfAMonthOrADay)
{
    dbs->exec(dbs->clientDb(), "insert into medicos (numero, nome, especialidade) values (1, 'ANA LIMA', 'ORTOPEDIA'), "
                               "(2, 'BRUNO D''AVILA', NULL), (3, 'CAIO', 'CLINICA')");
    const auto put = [](int id, const QDate &d, const char *place, const char *payer, const char *proc, double vTot,
                        int q, double fee, double desc) {
        dbs->exec(dbs->clientDb(),
                  "insert into zubernacolo (id_nome,nome,data,loc_zub,id_prestador_pagador,procedimento,v_tot_zub,vzub,"
                  "qzub,v_prof,v_anest,v_ret_p_zelpa,desc_n_socio,complzub,compl_menos_reten,v_menos_reten) "
                  "values (?,'x',?,?,?,?,?,?,?,?,?,?,?,10,4,?)",
                  {id, d, place, payer, proc, vTot, vTot + 100, q, vTot / 2, vTot / 10, fee, desc, vTot});
    };
    put(1, QDate(2020, 11, 5), "PVN", "197", "CONSULTA", 1000, 2, 100, 20);
    put(2, QDate(2020, 11, 5), "HOSPITAL", "197", "plantão", 500.5, 1, 50, 0);
    put(1, QDate(2020, 11, 20), "PVN", "197", "ARTROSCOPIA", 2000, 1, 200, 0);
    put(3, QDate(2020, 11, 6), "PVN", "771", "CONSULTA", 9999, 9, 9, 9);   // another payer
    put(1, QDate(2020, 12, 1), "PVN", "197", "CONSULTA", 7777, 7, 7, 7);   // another month
    put(1, QDate(2020, 11, 7), "OUTRO", "197", "CONSULTA", 5555, 5, 5, 5); // another place

    ProductionSearch s;
    s.date = QDate(2020, 11, 5);
    s.payerId = 197;
    s.place1 = "PVN";
    s.place2 = "HOSPITAL";
    auto sums = rows(productionSums(s));
    ASSERT_EQ(sums.size(), 1);
    // 1000 + 500.5 + 2000; fee 350 less 17.5 % is 288.75; three rows of complements.
    EXPECT_DOUBLE_EQ(sums[0]["total_zub"].toDouble(), 3500.5);
    EXPECT_DOUBLE_EQ(sums[0]["tomc"].toDouble(), 3488.5);
    EXPECT_DOUBLE_EQ(sums[0]["v_s_ret"].toDouble(), 3800.5);
    EXPECT_DOUBLE_EQ(sums[0]["compl_men_ret"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(sums[0]["prof_total"].toDouble(), 1750.25);
    EXPECT_DOUBLE_EQ(sums[0]["anest_total"].toDouble(), 350.05);
    EXPECT_DOUBLE_EQ(sums[0]["valor_p_zelpa"].toDouble(), 350);
    EXPECT_DOUBLE_EQ(sums[0]["valor_p_zelpa_liq"].toDouble(), 288.75);
    EXPECT_DOUBLE_EQ(sums[0]["soma_desc_n_socio"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(sums[0]["liq_soma_desc_n_soc"].toDouble(), 16.5);
    // The rows by name and procedure; a professional without a specialty counts.
    EXPECT_EQ(texts(rows(productionRows(s)), "procedimento"), (QStringList{"ARTROSCOPIA", "CONSULTA", "plantão"}));

    // "Data Exata": the 5th only.
    s.exactDay = true;
    EXPECT_EQ(texts(rows(productionRows(s)), "procedimento"), (QStringList{"CONSULTA", "plantão"}));
    // A specialty, a procedure and a name narrow them; "%" matches itself.
    s.exactDay = false;
    s.specialty = "ORTO";
    EXPECT_EQ(rows(productionRows(s)).size(), 2);
    s.specialty.clear();
    s.procedure = "ARTRO";
    EXPECT_EQ(rows(productionRows(s)).size(), 1);
    s.procedure = "%";
    EXPECT_EQ(rows(productionRows(s)).size(), 0);
    s.procedure.clear();
    s.professional = "D'AVILA";
    EXPECT_EQ(rows(productionRows(s)).size(), 1);
    // Every professional of the month, whatever the name box holds.
    s.everyProfessional = true;
    EXPECT_EQ(rows(productionRows(s)).size(), 3);
    // Both place boxes empty: only rows with an empty place.
    s.place1.clear();
    s.place2.clear();
    EXPECT_EQ(rows(productionSums(s)).size(), 0);
}

// 197's staff: ANA worked both months; BRUNO only the earlier one (on no
// committee); CAIO only the earlier one, on 197's committee; DORA only the
// earlier one, on 771's; EVA only the current one; FABIO only for 771.
TEST_F(QueriesDbTest, TheStaffThatJoinedAndLeft)
{
    dbs->exec(dbs->clientDb(), "insert into medicos (numero, nome, crm, especialidade, com_etic) values "
                               "(1, 'ANA', 11, 'CLINICA', NULL), (2, 'BRUNO', 22, 'CLINICA', NULL), "
                               "(3, 'CAIO', 33, 'ORTOPEDIA', 197), (4, 'DORA', 44, 'CLINICA', 771), "
                               "(5, 'EVA', 55, 'ORTOPEDIA', NULL), (6, 'FABIO', 66, 'CLINICA', 197)");
    const auto worked = [](int id, const char *nome, const QDate &d, const char *payer) {
        dbs->exec(dbs->clientDb(), "insert into zubernacolo (id_nome, nome, data, id_prestador_pagador) values (?,?,?,?)",
                  {id, nome, d, payer});
    };
    const QDate earlier(2020, 3, 10), current(2020, 9, 20);
    worked(1, "ANA", QDate(2020, 3, 1), "197");
    worked(1, "ANA", QDate(2020, 9, 30), "197");
    worked(2, "BRUNO", QDate(2020, 3, 31), "197");
    worked(3, "CAIO", QDate(2020, 3, 15), "197");
    worked(4, "DORA", QDate(2020, 3, 15), "197");
    worked(5, "EVA", QDate(2020, 9, 1), "197");
    worked(6, "FABIO", QDate(2020, 9, 1), "771");
    worked(2, "BRUNO", QDate(2020, 4, 1), "197"); // a month in between

    EXPECT_EQ(texts(rows(staffJoined(197, earlier, current)), "nome"), QStringList{"EVA"});
    const auto left = rows(staffLeft(197, earlier, current));
    EXPECT_EQ(texts(left, "Nome_que_saiu"), (QStringList{"BRUNO", "DORA"}));
    EXPECT_EQ(texts(left, "com_etic"), (QStringList{"NULL", "771"}));
    EXPECT_EQ(rows(staffJoined(197, current, current)).size(), 0);
    EXPECT_EQ(rows(staffLeft(197, current, current)).size(), 0);

    EXPECT_EQ(texts(rows(clinicalStaff(current, 197)), "nome"), (QStringList{"ANA", "EVA"}));
    EXPECT_EQ(texts(rows(clinicalStaff(earlier, 197)), "nome"), (QStringList{"ANA", "BRUNO", "CAIO", "DORA"}));
    // The committee: who ever worked for 197 and sits on its committee.
    EXPECT_EQ(texts(rows(ethicsCommittee(197)), "nome"), QStringList{"CAIO"});
}

TEST_F(QueriesDbTest, TheListsByCompanyAndBySpecialty)
{
    dbs->exec(dbs->clientDb(), "insert into prestador (id_prest, r_social, cnpj_prest) values (300, 'A LTDA', '123')");
    dbs->exec(dbs->clientDb(), "insert into medicos (numero, nome, senha, especialidade, em_atividade_med, cnpj_assoc) "
                               "values (1, 'ANA', 'segr1', 'CLINICA', 's', '123'), (2, 'BIA', 'segr2', 'CLINICA', 'n', '123'),"
                               " (3, 'CIDA', 'segr3', 'ORTOPEDIA', 's', '999')");
    EXPECT_EQ(texts(rows(professionalsOfCompany("123")), "nome"), (QStringList{"ANA", "BIA"}));
    EXPECT_EQ(texts(rows(professionalsOfCompany("123")), "r_social"), (QStringList{"A LTDA", "A LTDA"}));
    EXPECT_EQ(rows(professionalsOfCompany("000")).size(), 0);
    const auto active = rows(professionalsOfSpecialty("CLINICA", true));
    EXPECT_EQ(texts(active, "nome"), QStringList{"ANA"});
    EXPECT_FALSE(active[0].contains("senha"));
    EXPECT_EQ(texts(rows(professionalsOfSpecialty("CLINICA", false)), "nome"), QStringList{"BIA"});
}

} // namespace
