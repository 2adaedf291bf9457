// The deposit list run on a real database: the fee lines of every regime, the
// withholdings, the deposit dates, the four result lists of every era, the
// totals, the guards, the access log and a run that fails half way.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <memory>

#include "core/numfmt.h"
#include "core/u_dm.h"
#include "payout/deposit_fixture.h"
#include "payout/deposit_run.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"

using namespace zub;
using namespace depfix;
using zubtest::DmTest;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

class DepositRunTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        clockNow = std::make_unique<zubtest::FixedClock>(QDateTime(d(2020, 12, 17), QTime(9, 30)));
        // The access log needs the firm's public-address page.
        web = std::make_unique<zubtest::HttpServer>();
        web->put("/ip.php", "Seu IP publico : 203.0.113.9");
        settings().webAddress = web->url();
        ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
        insertRegisters(dbs);
        dm->cds_cad_emp->open();
    }
    void TearDown() override
    {
        clockNow.reset();
        DmTest::TearDown();
    }

    static DepositParams params(const QDate &workDate, int payer = kPayer, const QString &modo = "p")
    {
        DepositParams p;
        dm->cds_cad_emp->refresh();
        EXPECT_TRUE(dm->cds_cad_emp->locate("id_prest", payer));
        p.payer = DepositPayer::fromCurrentRow(dm->cds_cad_emp);
        p.workDate = workDate;
        p.places = {kPlaceA, "", "", "", "", "", ""};
        p.modo = modo;
        p.login = "admin";
        p.depositDate = d(2020, 12, 10);
        return p;
    }
    DepositOutcome run(const DepositParams &p)
    {
        prompts->clear();
        return runDepositList(p);
    }
    // The fee lines as "kind:professional:v_prof", the amount as the server shows it.
    static QStringList feeLines()
    {
        QStringList out;
        for (const QVariantList &r :
             dbs->rows(dbs->clientDb(), "select procedimento, id_nome, cast(v_prof as char) from zubernacolo where "
                                        "procedimento like 'doc%' order by procedimento, id_nome, numero"))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    // One column of the row of a result list whose key column holds key.
    static QString cell(const char *list, const char *keyField, const QString &key, const char *column)
    {
        ClientDataSet *ds = DepositResult::list(list);
        EXPECT_TRUE(ds->isActive()) << list;
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->textAt(r, keyField) == key)
                return ds->textAt(r, column);
        ADD_FAILURE() << list << " has no row " << key.toStdString();
        return QStringLiteral("<no row>");
    }
    static QStringList column(const char *list, const char *field)
    {
        QStringList out;
        ClientDataSet *ds = DepositResult::list(list);
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->textAt(r, field);
        return out;
    }
    static QStringList withholdings()
    {
        QStringList out;
        for (const QVariantList &r :
             dbs->rows(dbs->clientDb(), "select id_prest, compet_ret, cast(p_prest_ret as char) from prestador_ret "
                                        "order by id_prest"))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toDate().toString(Qt::ISODate),
                                                  r[2].toString());
        return out;
    }
    // Removes the fixture professionals' rows and every percentage.
    static void clearMonth()
    {
        dbs->exec(dbs->clientDb(), "delete from zubernacolo where id_nome in (601, 602)");
        dbs->exec(dbs->clientDb(), "delete from prestador_ret");
    }
    static int accessRows()
    {
        return count("select count(*) from acesso_zub where evento='Gerar lista de depositos'");
    }

    std::unique_ptr<zubtest::FixedClock> clockNow;
    std::unique_ptr<zubtest::HttpServer> web;
};

const QString kGrossFee = "-17.9310344827586"; // 13 / ((100 - 27.5) / 100), 15 digits

TEST_F(DepositRunTest, PartnerAndOutsideProfessionalWorkedOutByHand)
{
    insertBoth(dbs, d(2020, 11, 10));
    ASSERT_EQ(run(params(d(2020, 11, 10))), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(prompts->shown, QStringList{"message: Não foi gravada data de deposito"});

    // One fee line, for the partner paid into another bank than the company's.
    const QList<QVariantList> fee = dbs->rows(
        dbs->clientDb(),
        "select id_nome, nome, data, procedimento, cast(tx_zelpa as char), cast(tx_total_ate_medico as char), "
        "cast(v_prof as char), zub_dif, loc_zub, obs_zub, dt_solic_nota, socio_zub, cnpj_zub, opta_simples, "
        "pag_exige_lanc_ind, r_social_zub, id_prest_zub, id_prestador_pagador, nom_prestador_pagador_zub, zub_user, "
        "zub_dt_lanc, data_deposito from zubernacolo where procedimento like 'doc%'");
    ASSERT_EQ(fee.size(), 1);
    const QVariantList &f = fee[0];
    EXPECT_EQ(f[0].toInt(), kPartner);
    EXPECT_EQ(f[1].toString(), kPartnerName);
    EXPECT_EQ(f[2].toDate(), d(2020, 11, 10));
    EXPECT_EQ(f[3].toString(), "doc");
    EXPECT_EQ(f[4].toString(), "0");
    EXPECT_EQ(f[5].toString(), "27.5");
    EXPECT_EQ(f[6].toString(), kGrossFee);
    EXPECT_EQ(f[7].toInt(), 0);
    EXPECT_EQ(f[8].toString(), kPlaceA);
    EXPECT_EQ(f[9].toString(), "obs");
    EXPECT_EQ(f[10].toDate(), d(1899, 12, 30));
    EXPECT_EQ(f[11].toString(), "s");
    EXPECT_EQ(f[12].toString(), "11222333000181");
    EXPECT_EQ(f[13].toString(), "n");
    EXPECT_TRUE(f[14].isNull());
    EXPECT_EQ(f[15].toString(), kGroupName);
    EXPECT_EQ(f[16].toInt(), kGroup);
    EXPECT_EQ(f[17].toString(), "630");
    EXPECT_EQ(f[18].toString(), kPayerName);
    EXPECT_EQ(f[19].toString(), "admin");
    EXPECT_EQ(f[20].toDateTime(), QDateTime(d(2020, 12, 17), QTime(9, 30)));
    EXPECT_TRUE(f[21].isNull());

    // Both companies after 31/05/2016 have 6.15 % withheld ('n' for Simples).
    EXPECT_EQ(withholdings(), (QStringList{"610:2020-11-10:6.15", "620:2020-11-10:6.15"}));

    // Per professional, ordered by company: the outside company's professional first.
    EXPECT_EQ(column(kPerProfessional, "nome"), (QStringList{kOtherName, kPartnerName}));
    // Partner: the net of 1044 (1044 / 0.87 x 0.725 = 870) and of the fee line (-13).
    EXPECT_EQ(cell(kPerProfessional, "nome", kPartnerName, "deposito"), "857.00");
    EXPECT_EQ(cell(kPerProfessional, "nome", kPartnerName, "liq_estimado"), "857.00");
    EXPECT_EQ(cell(kPerProfessional, "nome", kPartnerName, "nota"), "1,044.00"); // the 'doc' line counts 0
    EXPECT_EQ(cell(kPerProfessional, "nome", kPartnerName, "nota_liquida"), "979.79"); // 1044 x 0.9385
    // Non-partner: 400 less 6.15 %; the estimate is net of both rates.
    EXPECT_EQ(cell(kPerProfessional, "nome", kOtherName, "deposito"), "375.40");
    EXPECT_EQ(cell(kPerProfessional, "nome", kOtherName, "liq_estimado"), "322.22"); // 400 / 0.9 x 0.725
    EXPECT_EQ(cell(kPerProfessional, "nome", kOtherName, "nota"), "400.00");
    EXPECT_EQ(cell(kPerProfessional, "nome", kOtherName, "nota_liquida"), "375.40");
    EXPECT_EQ(cell(kPerProfessional, "nome", kOtherName, "desc_almoco"), "25");
    EXPECT_EQ(dm->dataSet(kPerProfessional)->recNo(), 1); // left on its last row

    // Per place: gross and net of the table, and the month's deposits less 6.15 %.
    EXPECT_EQ(column(kPerPlace, "total_bruto"), QStringList{"2125"});
    EXPECT_EQ(column(kPerPlace, "v_menos_ret"), QStringList{"1700"});
    EXPECT_EQ(column(kPerPlace, "deposito"), QStringList{"1,313.37"}); // 1426.07 - 6.15 % - 25

    // The group company's invoice: the fee line counts 0 in the invoice, in full in the deposit.
    EXPECT_EQ(column(kGroupCompanies, "r_social_zub"), QStringList{kGroupName});
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "nota"), "1,044.00");
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "liquido_nota"), "958.91"); // x (0.9385 - 2 %)
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "pis"), "6.67");
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "cofins"), "30.78");
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "cssll"), "10.26");
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "ir"), "15.39");
    EXPECT_EQ(cell(kGroupCompanies, "r_social_zub", kGroupName, "soma_para_deposito"), "857.00");

    // The outside company's invoice.
    EXPECT_EQ(column(kOutsideCompanies, "r_social_zub"), QStringList{kOutsideName});
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "nota"), "400.00");
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "pis"), "2.60");
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "cofins"), "12.00");
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "cssll"), "4.00");
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "ir"), "6.00");
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "liquido_nota"), "367.40");
    EXPECT_EQ(cell(kOutsideCompanies, "r_social_zub", kOutsideName, "soma_para_deposito"), "334.68");

    // The totals of the labels.
    const DepositResult *r = depositResult();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->depositCountText(), "2");
    EXPECT_EQ(r->depositTotalText(), "1232.4");
    EXPECT_EQ(r->lunchTotalText(), "50");
    EXPECT_EQ(r->transferFee, std::optional<double>(13.0));
    EXPECT_EQ(r->params.payer.id, kPayer);
    EXPECT_EQ(r->params.monthText(), "2020-11");
}

TEST_F(DepositRunTest, FeeLinesOfEachRegimeModeAndPayer)
{
    const QString db = dbs->clientDb();
    dbs->exec(db, "insert into prestador (id_prest, r_social, empresa_do_grupo, pagador, n_banco) "
                  "values (264, 'PAGADOR 264 TESTE', 'n', 's', 341)");
    const QString g = kGrossFee;
    const std::function<void()> none = [] {};
    const struct {
        const char *name;
        QDate date;
        int payer;
        QString modo;
        std::function<void()> setup;
        QStringList lines;
    } cases[] = {
        {"A, mode p", d(2020, 8, 1), kPayer, "p", none, {"doc:601:" + g}},
        {"B, last day", d(2020, 7, 31), kPayer, "p", none, {"doc:601:" + g}},
        {"A, mode t: by the company's bank, grossed up for partners", d(2020, 8, 1), kPayer, "t", none,
         {"docd:601:" + g, "docd:602:-13"}},
        {"A, another mode writes none", d(2020, 8, 1), kPayer, "x", none, {}},
        {"B, first day", d(2019, 9, 1), kPayer, "p", none, {"doc:601:" + g}},
        {"D, last day: not grossed up", d(2019, 8, 31), kPayer, "p", none, {"doc:601:-13", "doc:602:-13"}},
        {"D, first day", d(2012, 9, 2), kPayer, "p", none, {"doc:601:-13", "doc:602:-13"}},
        {"no regime", d(2012, 9, 1), kPayer, "p", none, {}},
        {"A then C: C rewrites by the partner flag", d(2030, 9, 15), kPayer, "p", none,
         {"doc:601:" + g, "doc:602:-13"}},
        {"A, before C", d(2030, 8, 31), kPayer, "p", none, {"doc:601:" + g}},
        {"A, after C", d(2030, 10, 1), kPayer, "p", none, {"doc:601:" + g}},
        {"B, payer 114: doc2 by the payer's bank", d(2020, 7, 31), 114, "p", none, {"doc:601:" + g, "doc2:602:-13"}},
        {"B, payer 264", d(2020, 7, 31), 264, "p", none, {"doc:601:" + g, "doc2:601:" + g, "doc2:602:-13"}},
        {"C, payer 114: doc2 for group companies only", d(2030, 9, 15), 114, "p",
         [&] { dbs->exec(db, "update prestador set n_banco=341 where id_prest=114"); },
         {"doc:601:" + g, "doc:602:-13", "doc2:601:" + g}},
        {"D, payer 19: bank other than 1", d(2019, 8, 31), 19, "p", none, {"doc:601:-13"}},
        {"D, payer with individual launch", d(2019, 8, 31), kPayer, "p",
         [&] { dbs->exec(db, "update prestador set exige_lanc_ind='s' where id_prest=630"); }, {}},
        {"A, individual launch: two zub_dif, one line", d(2020, 8, 1), kPayer, "p",
         [&] {
             dbs->exec(db, "update prestador set exige_lanc_ind='s' where id_prest=630");
             Production extra;
             extra.date = d(2020, 8, 20);
             extra.zubDif = 1;
             insertProduction(dbs, extra);
         },
         {"doc:601:" + g}},
        {"A, mode t: a partner mark neither s nor n is charged as n", d(2020, 8, 1), kPayer, "t",
         [&] { dbs->exec(db, "update zubernacolo set socio_zub='x' where id_nome=601"); },
         {"docd:601:-13", "docd:602:-13"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearMonth();
        dbs->exec(db, "update prestador set exige_lanc_ind='n' where id_prest=630");
        dbs->exec(db, "update prestador set n_banco=1 where id_prest=114");
        insertBoth(dbs, c.date, c.payer);
        c.setup();
        ASSERT_EQ(run(params(c.date, c.payer, c.modo)), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
        EXPECT_EQ(feeLines(), c.lines);
        const bool charged = c.date > d(2012, 9, 1);
        EXPECT_EQ(depositResult()->transferFee.has_value(), charged);
    }
}

TEST_F(DepositRunTest, EachListOnBothSidesOfItsEraBoundaries)
{
    const char *ret = kPerProfessional;
    const char *group = kGroupCompanies;
    const char *outside = kOutsideCompanies;
    struct Expect {
        const char *list;
        QString key;
        const char *column;
        QString value;
    };
    // Fee lines: regime B writes the partner's grossed-up line (-17.93), regime D
    // a line of -13 for each professional, none before 02/09/2012.
    const struct {
        QDate date;
        QList<Expect> expects;
    } cases[] = {
        // P1 counts no 'doc' line in the invoice value, P2 counts it.
        {d(2019, 10, 1),
         {{ret, kPartnerName, "deposito", "857.00"},
          {ret, kPartnerName, "nota", "1,044.00"},
          {ret, kPartnerName, "nota_liquida", "979.79"}}},
        {d(2019, 9, 30),
         {{ret, kPartnerName, "deposito", "857.00"},
          {ret, kPartnerName, "nota", "1,026.07"},
          {ret, kPartnerName, "nota_liquida", "979.79"},
          // G2 from 01/09/2019: the 'doc' line counts 0 in the invoice.
          {group, kGroupName, "nota", "1,044.00"}}},
        // P2 pays the partner the net; P3 less the payer's total tax (10 % up to 31/05/2016).
        {d(2016, 6, 1),
         {{ret, kPartnerName, "deposito", "857.00"},
          {ret, kPartnerName, "nota", "1,031.00"},
          {ret, kOtherName, "deposito", "363.20"},
          {group, kGroupName, "banco", ""},
          {group, kGroupName, "nota", "1,031.00"},
          {outside, kOutsideName, "nota", "387.00"}}},
        {d(2016, 5, 31),
         {{ret, kPartnerName, "deposito", "927.90"},
          {ret, kPartnerName, "nota", "1,031.00"},
          {ret, kPartnerName, "nota_liquida", ""},
          {ret, kOtherName, "deposito", "363.20"},
          // G5 leaves the 'doc' lines out and takes the company's total tax.
          {group, kGroupName, "nota", "1,044.00"},
          {group, kGroupName, "liquido_nota", "979.79"},
          {group, kGroupName, "soma_para_deposito", "873.51"}}},
        {d(2012, 9, 2),
         {{ret, kPartnerName, "deposito", "927.90"},
          {ret, kOtherName, "nota", "387.00"},
          {group, kGroupName, "soma_para_deposito", "873.51"},
          {outside, kOutsideName, "nota", "387.00"},
          {outside, kOutsideName, "zub_dif", ""}}},
        // P4: the invoice value less the lunch; G6 and E4 gross back from the firm's fee.
        {d(2012, 9, 1),
         {{ret, kPartnerName, "deposito", "939.60"},
          {ret, kPartnerName, "nota", "1,019.00"},
          {ret, kOtherName, "nota", "375.00"},
          {group, kGroupName, "deposito", "914.60"},
          {group, kGroupName, "soma_para_deposito", "870.00"},
          {group, kOutsideName, "nota", "386.67"},
          {outside, kOutsideName, "nota", "386.67"},
          {outside, kOutsideName, "liquido_nota", "362.89"},
          {outside, kOutsideName, "soma_para_deposito", "334.68"}}},
        // G1 and E1 take the ISS the rows carry from 2020 on.
        {d(2020, 1, 1),
         {{group, kGroupName, "liquido_nota", "958.91"},
          {group, kGroupName, "iss_retido", "2"},
          {outside, kOutsideName, "liquido_nota", "367.40"}}},
        {d(2019, 12, 31),
         {{group, kGroupName, "liquido_nota", "979.79"},
          {group, kGroupName, "iss_retido", ""},
          {outside, kOutsideName, "liquido_nota", "375.40"}}},
        // G3 adds the professional's bank, G4 does not.
        {d(2019, 8, 31),
         {{group, kGroupName, "nota", "1,031.00"},
          {group, kGroupName, "liquido_nota", "967.59"},
          {group, kGroupName, "soma_para_deposito", "859.17"},
          {group, kGroupName, "banco", "237"}}},
        {d(2018, 12, 1), {{group, kGroupName, "banco", "237"}}},
        {d(2018, 11, 30), {{group, kGroupName, "banco", ""}, {group, kGroupName, "soma_para_deposito", "859.17"}}},
        // E2 has zub_dif, E3 does not.
        {d(2019, 3, 1),
         {{outside, kOutsideName, "nota", "387.00"},
          {outside, kOutsideName, "liquido_nota", "363.20"},
          {outside, kOutsideName, "soma_para_deposito", "323.80"},
          {outside, kOutsideName, "zub_dif", "0"}}},
        {d(2019, 2, 28), {{outside, kOutsideName, "nota", "387.00"}, {outside, kOutsideName, "zub_dif", ""}}},
    };
    QStringList groupColumns, outsideColumns;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        clearMonth();
        // Percentages of an older month stay, as a company's history does.
        dbs->exec(dbs->clientDb(), "insert into prestador_ret (id_prest, compet_ret, p_prest_ret) values "
                                   "(610, '2010-01-05', 6.15), (620, '2010-01-05', 6.15)");
        insertBoth(dbs, c.date);
        ASSERT_EQ(run(params(c.date)), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
        for (const Expect &e : c.expects) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(e.list, e.key, e.column).toStdString());
            const char *key = e.list == ret ? "nome" : "r_social_zub";
            EXPECT_EQ(cell(e.list, key, e.key, e.column), e.value);
        }
        // Every era of a company list has the same columns.
        QStringList g = DepositResult::list(group)->fieldNames(), o = DepositResult::list(outside)->fieldNames();
        g.sort();
        o.sort();
        if (groupColumns.isEmpty()) {
            groupColumns = g;
            outsideColumns = o;
        }
        EXPECT_EQ(g, groupColumns);
        EXPECT_EQ(o, outsideColumns);
        const int before2012 = prompts->messages.count(" anterior a 01-09-2012 ");
        EXPECT_EQ(before2012, c.date <= d(2012, 9, 1) ? 2 : 0);
    }
}

} // namespace
