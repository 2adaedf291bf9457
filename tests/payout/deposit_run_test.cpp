// The deposit list run on a real database: the fee lines of every regime, the
// withholdings, the deposit dates, the four result lists of every era, the
// totals, the guards, the access log and a run that fails half way.
#include <gtest/gtest.h>

#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/data/unitlock.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <memory>

#include "core/base/numfmt.h"
#include "core/data/u_dm.h"
#include "payout/deposit_fixture.h"
#include "support/lostcommit.h"
#include "payout/deposit_run.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"

using namespace zub;
using namespace depfix;
using zubtest::DmTest;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

class DepositRunTest : public DepositDbTest {
protected:
    DepositOutcome run(const DepositParams &p)
    {
        prompts->clear();
        return runDepositList(p);
    }
    // What a run writes: the production rows with their dates and the
    // withholdings.
    static QList<QVariantList> monthState()
    {
        const QString db = dbs->clientDb();
        return dbs->rows(db, "select id_nome, procedimento, v_prof, data_deposito from zubernacolo order by id_nome, "
                             "procedimento, v_prof") +
               dbs->rows(db, "select id_prest, compet_ret, p_prest_ret from prestador_ret order by id_prest");
    }
    // A run of November 2020 that dates its rows, over both professionals'
    // rows of 10/11 as they are before any run; what one clean run of it leaves.
    DepositParams datingRun(QList<QVariantList> *clean)
    {
        DepositParams p = params(d(2020, 11, 10));
        p.depositOption = DepositDateOption::Sim;
        freshMonth();
        EXPECT_EQ(run(p), DepositOutcome::Ran);
        *clean = monthState();
        freshMonth();
        return p;
    }
    void freshMonth()
    {
        clearMonth();
        insertBoth(dbs, d(2020, 11, 10));
    }
    // The fee lines as "kind:professional:v_prof", the amount as the server shows it.
    static QStringList feeLines(int payer = 0)
    {
        QStringList out;
        for (const QVariantList &r :
             dbs->rows(dbs->clientDb(),
                       "select procedimento, id_nome, cast(v_prof as char) from zubernacolo where procedimento like "
                       "'doc%' and (? = 0 or id_prestador_pagador = ?) order by procedimento, id_nome, numero",
                       {payer, QString::number(payer)}))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    // One column of the row of a result list whose key column holds key.
    static QString cell(DepositList list, const char *keyField, const QString &key, const char *column)
    {
        ClientDataSet *ds = DepositResult::list(list);
        EXPECT_TRUE(ds->isActive()) << ds->objectName().toStdString();
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->textAt(r, keyField) == key)
                return ds->textAt(r, column);
        ADD_FAILURE() << ds->objectName().toStdString() << " has no row " << key.toStdString();
        return QStringLiteral("<no row>");
    }
    static QStringList column(DepositList list, const char *field)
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

    const int lockWait = unitLockWaitSeconds();
    void TearDown() override
    {
        setUnitLockWaitSeconds(lockWait);
        DepositDbTest::TearDown();
    }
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
    EXPECT_EQ(DepositResult::list(kPerProfessional)->recNo(), 1); // left on its last row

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
    const DepositList ret = kPerProfessional;
    const DepositList group = kGroupCompanies;
    const DepositList outside = kOutsideCompanies;
    struct Expect {
        DepositList list;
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
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(DepositResult::list(e.list)->objectName(), e.key, e.column).toStdString());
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

TEST_F(DepositRunTest, ASecondRunAndARunAfterDatingLeaveOneFeeLine)
{
    const struct {
        QDate date;
        QStringList lines;
    } cases[] = {
        {d(2020, 11, 10), {"doc:601:" + kGrossFee}},          // A: deletes the unsettled line and writes it again
        {d(2020, 3, 10), {"doc:601:" + kGrossFee}},           // B: the same
        {d(2018, 5, 10), {"doc:601:-13", "doc:602:-13"}},     // D: finds its line and writes none
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        clearMonth();
        insertBoth(dbs, c.date);
        DepositParams p = params(c.date);
        ASSERT_EQ(run(p), DepositOutcome::Ran);
        EXPECT_EQ(feeLines(), c.lines);
        ASSERT_EQ(run(p), DepositOutcome::Ran);
        EXPECT_EQ(feeLines(), c.lines);
        p.depositOption = DepositDateOption::Sim;
        ASSERT_EQ(run(p), DepositOutcome::Ran);
        p.depositOption = DepositDateOption::Nao;
        ASSERT_EQ(run(p), DepositOutcome::Ran);
        EXPECT_EQ(feeLines(), c.lines);
        EXPECT_EQ(count("select count(*) from zubernacolo where procedimento='doc' and data_deposito='2020-12-10'"),
                  c.lines.size());
    }
}

TEST_F(DepositRunTest, RequestDateLimitsFeesWithholdingsAndRecentListsButNotTheDepositDate)
{
    Production partner;
    partner.date = d(2020, 11, 10);
    partner.dtSolicNota = d(2020, 12, 5);
    insertProduction(dbs, partner);
    Production other = partner;
    other.professional = kOther;
    other.dtSolicNota = d(2020, 12, 20);
    insertProduction(dbs, other);

    DepositParams p = params(d(2020, 11, 10));
    p.requestDate = d(2020, 12, 5);
    p.depositOption = DepositDateOption::Sim;
    ASSERT_EQ(run(p), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(feeLines(), QStringList{"doc:601:" + kGrossFee});
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select dt_solic_nota from zubernacolo where procedimento='doc'").toDate(),
              d(2020, 12, 5));
    EXPECT_EQ(withholdings(), QStringList{"610:2020-11-10:6.15"});
    EXPECT_EQ(column(kPerProfessional, "nome"), QStringList{kPartnerName});
    EXPECT_EQ(column(kGroupCompanies, "r_social_zub"), QStringList{kGroupName});
    EXPECT_EQ(column(kOutsideCompanies, "r_social_zub"), QStringList{});
    // The per-place list ignores the request date; the other company has no percentage.
    EXPECT_EQ(column(kPerPlace, "total_bruto"), QStringList{"1500"});
    // Every row of the month, payer and place is dated.
    EXPECT_EQ(count("select count(*) from zubernacolo where id_nome in (601, 602) and data_deposito is null"), 0);
}

TEST_F(DepositRunTest, TheThreeDepositDateOptions)
{
    const QString db = dbs->clientDb();
    const struct {
        DepositDateOption option;
        QStringList dates; // undated, zero-dated, dated 01/12, place B, payer 114, the fee line
        QStringList messages;
    } cases[] = {
        {DepositDateOption::Sim,
         {"2020-12-10", "2020-12-10", "2020-12-10", "", "", "2020-12-10"},
         {}},
        {DepositDateOption::SomenteSemData,
         {"2020-12-10", "2020-12-10", "2020-12-01", "", "", "2020-12-10"},
         {}},
        {DepositDateOption::Nao, {"", "0000-00-00", "2020-12-01", "", "", ""}, {"Não foi gravada data de deposito"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.option));
        clearMonth();
        Production row;
        row.date = d(2020, 11, 10);
        QList<int> ids;
        ids << insertProduction(dbs, row);
        row.professional = kOther;
        row.dataDeposito = QString("0000-00-00");
        ids << insertProduction(dbs, row);
        row.dataDeposito = d(2020, 12, 1);
        ids << insertProduction(dbs, row);
        row.dataDeposito = QVariant();
        row.place = kPlaceB;
        ids << insertProduction(dbs, row);
        row.place = kPlaceA;
        row.payer = 114;
        ids << insertProduction(dbs, row);

        DepositParams p = params(d(2020, 11, 10));
        p.depositOption = c.option;
        ASSERT_EQ(run(p), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
        ids << dbs->scalar(db, "select numero from zubernacolo where procedimento='doc'").toInt();
        QStringList dates;
        for (int id : ids)
            dates << dbs->scalar(db, "select cast(data_deposito as char) from zubernacolo where numero=?", {id})
                         .toString();
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(prompts->messages, c.messages);
        // The per-professional list shows the dates just written.
        EXPECT_EQ(cell(kPerProfessional, "nome", kPartnerName, "data_deposito"),
                  c.option == DepositDateOption::Nao ? QString() : QString("10/12/2020"));
    }
}

TEST_F(DepositRunTest, WithholdingPerCompanyId)
{
    const QString db = dbs->clientDb();
    // The outside company's rate by the Simples mark the rows carry.
    const struct {
        const char *mark;
        QString rate;
    } marks[] = {{"s", "0"}, {"n", "6.15"}, {"S", "6.15"}, {"", "6.15"}, {"t", "0"}};
    for (const auto &m : marks) {
        SCOPED_TRACE(m.mark);
        clearMonth();
        insertBoth(dbs, d(2020, 11, 10));
        dbs->exec(db, "update zubernacolo set opta_simples=? where id_nome=602", {QString::fromLatin1(m.mark)});
        ASSERT_EQ(run(params(d(2020, 11, 10))), DepositOutcome::Ran);
        EXPECT_EQ(withholdings().value(1), "620:2020-11-10:" + m.rate);
    }
    // The group company: the payer's total tax up to 31/05/2016, the four rates after.
    for (const QDate &date : {d(2016, 5, 31), d(2016, 6, 1)}) {
        clearMonth();
        insertBoth(dbs, date);
        ASSERT_EQ(run(params(date)), DepositOutcome::Ran);
        EXPECT_EQ(withholdings().value(0),
                  QStringLiteral("610:%1:%2").arg(date.toString(Qt::ISODate), date < d(2016, 6, 1) ? "10" : "6.15"));
    }

    // Two companies with one CNPJ each get their own percentage, and a row whose
    // company is not registered is named instead of dropped in silence.
    clearMonth();
    dbs->exec(db, "insert into prestador (id_prest, r_social, cnpj_prest, empresa_do_grupo, n_banco) "
                  "values (611, 'GRUPO TESTE FILIAL LTDA', '11222333000181', 's', 1)");
    insertBoth(dbs, d(2020, 11, 10));
    Production moved;
    moved.date = d(2020, 11, 11);
    dbs->exec(db, "update zubernacolo set id_prest_zub=611 where numero=?", {insertProduction(dbs, moved)});
    dbs->exec(db, "update zubernacolo set id_prest_zub=999 where id_nome=602");
    ASSERT_EQ(run(params(d(2020, 11, 10))), DepositOutcome::Ran);
    EXPECT_EQ(withholdings(), (QStringList{"610:2020-11-10:6.15", "611:2020-11-10:6.15"}));
    // Twice 1044 net (870 each) less the one fee line: nothing counted twice.
    EXPECT_EQ(cell(kPerProfessional, "nome", kPartnerName, "deposito"), "1,727.00");
    EXPECT_EQ(column(kPerProfessional, "nome"), QStringList{kPartnerName});
    EXPECT_EQ(prompts->messages.last(),
              "Lançamentos sem empresa cadastrada ficaram fora da lista de depósitos: " + kOtherName);
}

TEST_F(DepositRunTest, GuardsRefuseBeforeTheAccessLogAndLeaveNoResult)
{
    insertBoth(dbs, d(2020, 11, 10));
    DepositParams p = params(d(2020, 11, 10));
    p.requestText = "2020-12-05  -  HOSPITAL TESTE A  -  HOSPITAL PAGADOR TESTE";
    ASSERT_EQ(run(p), DepositOutcome::Ran);
    ASSERT_NE(depositResult(), nullptr);
    // One row per run, before any change: payer, request date and place 1.
    EXPECT_EQ(accessRows(), 1);
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select extr from acesso_zub where evento='Gerar lista de depositos'")
                  .toString(),
              kPayerName + " " + p.requestText + " " + kPlaceA);

    const struct {
        const char *name;
        std::function<void(DepositParams &)> spoil;
        QString message;
    } cases[] = {
        {"no work date", [](DepositParams &q) { q.workDate = QDate(); }, "Selecione uma data !! "},
        {"no payer", [](DepositParams &q) { q.payer = DepositPayer(); }, "Selecione a fonte pagadora !! "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DepositParams q = params(d(2020, 11, 10));
        c.spoil(q);
        EXPECT_EQ(run(q), DepositOutcome::Refused);
        EXPECT_EQ(prompts->shown, QStringList{"message: " + c.message});
        EXPECT_EQ(depositResult(), nullptr);
        EXPECT_FALSE(DepositResult::list(kPerProfessional)->isActive());
        EXPECT_EQ(accessRows(), 1);
    }
}

TEST_F(DepositRunTest, AStatementRefusedMidRunLeavesTheMonthAsItWas)
{
    const QString db = dbs->clientDb();
    const struct {
        const char *trigger;
        QString step;
    } cases[] = {
        {"create trigger falha before insert on prestador_ret for each row "
         "signal sqlstate '45000' set message_text = 'recusado pelo teste'",
         "gravação das retenções"},
        {"create trigger falha before update on zubernacolo for each row "
         "signal sqlstate '45000' set message_text = 'recusado pelo teste'",
         "gravação da data de depósito"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step.toStdString());
        clearMonth();
        insertBoth(dbs, d(2020, 11, 10));
        // A first run leaves an unsettled fee line and the month's percentages.
        DepositParams p = params(d(2020, 11, 10));
        ASSERT_EQ(run(p), DepositOutcome::Ran);
        const auto month = [&] {
            return dbs->rows(db, "select * from zubernacolo order by numero") +
                   dbs->rows(db, "select * from prestador_ret order by id_prest_ret");
        };
        const QList<QVariantList> before = month();
        const int logs = accessRows();

        dbs->exec(db, c.trigger);
        p.depositOption = DepositDateOption::Sim;
        EXPECT_EQ(run(p), DepositOutcome::Failed);
        dbs->exec(db, "drop trigger falha");

        EXPECT_EQ(month(), before);
        ASSERT_EQ(prompts->errors.size(), 1);
        EXPECT_TRUE(prompts->errors[0].startsWith("A lista de depósitos não foi gerada e nada foi gravado (falhou a " +
                                                  c.step + "): "))
            << prompts->errors[0].toStdString();
        EXPECT_TRUE(prompts->errors[0].contains("recusado pelo teste"));
        EXPECT_TRUE(prompts->messages.isEmpty());
        EXPECT_EQ(depositResult(), nullptr);
        EXPECT_FALSE(DepositResult::list(kPerProfessional)->isActive());
        EXPECT_EQ(accessRows(), logs + 1);
        // The run can be made again at once.
        p.depositOption = DepositDateOption::Nao;
        EXPECT_EQ(run(p), DepositOutcome::Ran);
    }
}

// The connection lost in the middle of a run: the whole run is made again and
// the month is what a clean run makes. Lost on every try: the month is as it was.
TEST_F(DepositRunTest, AConnectionLostMidRunRepeatsTheWholeRunOrLeavesTheMonthAsItWas)
{
    const auto month = [] { return monthState(); };
    QList<QVariantList> clean;
    const DepositParams p = datingRun(&clean);
    for (const bool everyTry : {false, true}) {
        SCOPED_TRACE(everyTry ? "lost on every try" : "lost once");
        freshMonth();
        const QList<QVariantList> before = month();
        prompts->clear();
        int losses = 0;
        DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
            if (!answered && sql.startsWith("insert into prestador_ret") && (everyTry || losses == 0)) {
                ++losses;
                throw DbError("Lost connection to server during query", 2013, DbError::Kind::ConnectionLost);
            }
        });
        const DepositOutcome outcome = run(p);
        DbConnection::setFaultHookForTests(nullptr);
        if (everyTry) {
            EXPECT_EQ(outcome, DepositOutcome::Failed);
            EXPECT_EQ(losses, 1 + DbConnection::kExtraTries);
            EXPECT_EQ(month(), before);
            ASSERT_EQ(prompts->errors.size(), 1);
            EXPECT_TRUE(prompts->errors[0].contains("A conexão com o banco de dados foi perdida") ||
                        prompts->errors[0].contains("Lost connection"))
                << prompts->errors[0].toStdString();
            EXPECT_EQ(depositResult(), nullptr);
        } else {
            EXPECT_EQ(outcome, DepositOutcome::Ran);
            EXPECT_EQ(losses, 1);
            EXPECT_EQ(month(), clean);
            EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
        }
    }
}

// The answer to the run's commit lost: the run is made once more, the month
// is what one clean run leaves, and the user is told that it is stored; lost
// again, the user is told that it may not be stored and how to make sure.
TEST_F(DepositRunTest, ARunWhoseCommitAnswerIsLostIsMadeAgain)
{
    QList<QVariantList> clean;
    const DepositParams p = datingRun(&clean);
    const QString madeAgain = "A conexão com o banco de dados caiu ao confirmar a gravação da lista de depósitos. Ela "
                              "foi gerada de novo e está gravada.";
    const struct {
        const char *what;
        zubtest::LostCommit::Plan plan;
        DepositOutcome outcome;
    } cases[] = {
        {"the answer lost after the commit", {"delete from prestador_ret", true}, DepositOutcome::Ran},
        {"lost before the commit was sent", {"delete from prestador_ret", false}, DepositOutcome::Ran},
        {"the answer lost twice", {"delete from prestador_ret", true, true}, DepositOutcome::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        freshMonth();
        DepositOutcome outcome;
        {
            zubtest::LostCommit lost(c.plan);
            outcome = run(p);
            EXPECT_EQ(lost.lost(), c.outcome == DepositOutcome::Ran ? 1 : 2);
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(monthState(), clean);
        if (c.outcome == DepositOutcome::Ran) {
            EXPECT_EQ(prompts->messages.value(0), madeAgain);
            EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
            EXPECT_NE(depositResult(), nullptr);
        } else {
            ASSERT_EQ(prompts->errors.size(), 1);
            EXPECT_TRUE(prompts->errors[0].startsWith("A lista de depósitos pode não ter sido gravada: "));
            EXPECT_TRUE(prompts->errors[0].endsWith("Gere a lista de novo: ela refaz o mês por inteiro."));
            EXPECT_EQ(depositResult(), nullptr);
        }
    }
}

// Two programs run one payer's month. Program B stops at a point of its run
// while program A (a data module of its own, on its own connection) runs the
// same month whole; then B goes on. However they meet, in every regime and with
// every deposit-date option, the month is what one clean run leaves, and a
// program that could not run was told so and wrote nothing.
TEST_F(DepositRunTest, TwoProgramsRunningOneMonthLeaveWhatOneRunLeaves)
{
    setUnitLockWaitSeconds(0);
    const QString db = dbs->clientDb();
    const auto month = [&] {
        return dbs->rows(db, "select id_nome, procedimento, cast(v_prof as char), loc_zub, dt_solic_nota, "
                             "cast(data_deposito as char) from zubernacolo order by 1, 2, 3, 6") +
               dbs->rows(db, "select id_prest, compet_ret, p_prest_ret from prestador_ret order by id_prest");
    };
    Tdm *programB = dm;
    Tdm programA(settings());
    const DbSettings c = dbs->clientSettings();
    programA.switchClient(c.host + ":" + QString::number(c.port), c.user, c.database, c.password);

    using At = std::function<bool(const QString &sql, bool answered)>;
    const struct {
        const char *name;
        At at;
        bool aRuns; // A runs whole; otherwise B holds the month and A is told
    } meetings[] = {
        {"A runs before B takes the month", [](const QString &sql, bool answered) {
             return !answered && sql.startsWith("SELECT GET_LOCK");
         }, true},
        {"A runs after B's first read", [](const QString &sql, bool answered) {
             return answered && sql.contains("from cod_banco");
         }, false},
        {"A runs after B selected whom to charge", [](const QString &sql, bool answered) {
             return answered && sql.contains("left join medicos");
         }, false},
    };
    const struct {
        const char *regime;
        QDate date;
    } regimes[] = {{"A", d(2020, 11, 10)}, {"B", d(2020, 3, 10)}, {"A and C", d(2030, 9, 15)}, {"D", d(2019, 5, 10)}};
    const DepositDateOption options[] = {DepositDateOption::Sim, DepositDateOption::SomenteSemData,
                                         DepositDateOption::Nao};

    for (const auto &r : regimes) {
        for (const DepositDateOption option : options) {
            DepositParams p = params(r.date);
            p.depositOption = option;
            clearMonth();
            insertBoth(dbs, r.date);
            ASSERT_EQ(run(p), DepositOutcome::Ran);
            const QList<QVariantList> clean = month();
            ASSERT_FALSE(clean.isEmpty());

            for (const auto &m : meetings) {
                SCOPED_TRACE(std::string(r.regime) + ", option " + std::to_string(int(option)) + ", " + m.name);
                clearMonth();
                insertBoth(dbs, r.date);
                bool met = false;
                std::optional<DbError> aFailed;
                DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
                    if (met || dm != programB || !m.at(sql, answered))
                        return;
                    met = true;
                    dm = &programA;
                    try {
                        runUnit(programA.my_conexao_med, [&] {
                            LongRunScope scope{LongRunView{}};
                            QStringList notices;
                            depositTransaction(p, scope, notices);
                        });
                    } catch (const DbError &e) {
                        aFailed = e;
                    }
                    dm = programB;
                });
                const DepositOutcome b = run(p);
                DbConnection::setFaultHookForTests(nullptr);
                ASSERT_TRUE(met);
                EXPECT_EQ(b, DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
                EXPECT_EQ(month(), clean);
                if (m.aRuns) {
                    EXPECT_FALSE(aFailed) << aFailed->text().toStdString();
                } else {
                    ASSERT_TRUE(aFailed);
                    EXPECT_EQ(aFailed->kind(), DbError::Kind::Busy);
                    EXPECT_TRUE(aFailed->text().contains("está sendo gerada em outro computador"));
                }
            }
        }
    }
}

// Another program holds the month: the run says so, writes nothing, and runs
// once the month is free again.
TEST_F(DepositRunTest, ARunWhileAnotherProgramHoldsTheMonthIsToldAndWritesNothing)
{
    setUnitLockWaitSeconds(1);
    const QString db = dbs->clientDb();
    insertBoth(dbs, d(2019, 5, 10));
    DepositParams p = params(d(2019, 5, 10));
    p.depositOption = DepositDateOption::Sim;
    const auto all = [&] { return dbs->rows(db, "select * from zubernacolo order by numero"); };
    const QList<QVariantList> before = all();

    Tdm other(settings());
    const DbSettings c = dbs->clientSettings();
    other.switchClient(c.host + ":" + QString::number(c.port), c.user, c.database, c.password);
    const QString lock = unitLockName(other.my_conexao_med, depositLockKey(p));
    QSqlQuery got = runSql(other.my_conexao_med, "select get_lock(?, 0)", {lock});
    ASSERT_TRUE(got.next() && got.value(0).toInt() == 1);

    EXPECT_EQ(run(p), DepositOutcome::Failed);
    EXPECT_EQ(prompts->errors,
              QStringList{"A lista de depósitos não foi gerada e nada foi gravado. A lista de depósitos de "
                          "HOSPITAL PAGADOR TESTE do mês 05/2019 está sendo gerada em outro computador. "
                          "Gere-a de novo quando ela terminar."});
    EXPECT_EQ(all(), before);
    EXPECT_EQ(depositResult(), nullptr);

    runSql(other.my_conexao_med, "select release_lock(?)", {lock});
    ASSERT_EQ(run(p), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(feeLines(), (QStringList{"doc:601:-13", "doc:602:-13"}));
}

// A run whose unit is still open holds its own month: another office's run of
// that month waits for it, a run of another month goes on. (Each month between
// them has its rows and withholdings, as every month of the firm's data has.)
TEST_F(DepositRunTest, ARunStillOpenHoldsUpItsOwnMonthOnly)
{
    const QDate other(2020, 8, 10), between(2020, 9, 10), held(2020, 11, 10);
    // What each month's run writes, as it sends it.
    QHash<QDate, QList<std::pair<QString, QVariantList>>> writes;
    QDate month;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &values, bool answered) {
        if (!answered && !sql.trimmed().startsWith("select", Qt::CaseInsensitive))
            writes[month] << std::pair{sql, values};
    });
    for (const QDate &date : {other, between, held}) {
        insertBoth(dbs, date);
        month = date;
        ASSERT_EQ(run(params(date)), DepositOutcome::Ran);
    }
    DbConnection::setFaultHookForTests(nullptr);
    ASSERT_FALSE(writes[other].isEmpty());

    // Another office's connection, which gives up on a lock after a second;
    // returns the server's error code, 0 when every statement ran.
    const auto runElsewhere = [&](const QList<std::pair<QString, QVariantList>> &statements) {
        QSqlQuery q(dbs->admin(dbs->clientDb()));
        q.exec("set session innodb_lock_wait_timeout = 1");
        q.exec("start transaction");
        int code = 0;
        for (const auto &[sql, values] : statements) {
            q.prepare(sql);
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            if (!q.exec()) {
                code = q.lastError().nativeErrorCode().toInt();
                break;
            }
        }
        q.exec("rollback");
        return code;
    };
    // The held run is stopped just before its commit: its locks are held while
    // the other office tries both months.
    int otherMonth = -1, heldMonth = -1;
    bool inRun = false;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        inRun = inRun || sql.contains("get_lock", Qt::CaseInsensitive);
        if (!answered && inRun && heldMonth < 0 && sql.trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0) {
            otherMonth = runElsewhere(writes[other]);
            heldMonth = runElsewhere(writes[held]);
        }
    });
    ASSERT_EQ(run(params(held)), DepositOutcome::Ran);
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_EQ(otherMonth, 0);
    EXPECT_EQ(heldMonth, 1205); // lock wait timeout
}

TEST_F(DepositRunTest, TheDemoMonthOfBothPayers)
{
    // The demo production lies in the month before the day the rows were loaded.
    const QDate today = QDate::currentDate();
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    const struct {
        int payer;
        QString place;
        QStringList fees;
        QStringList names, deposits;
        QString count, total;
    } cases[] = {
        {197, "Hospital Santa Helena", {"doc:1:" + kGrossFee},
         {"MARCOS VINICIUS ALMEIDA COSTA", "JULIANA FERREIRA LIMA", "CARLOS EDUARDO MENDES PEREIRA"},
         {"1,315.44", "925.91", "535.10"}, "3", "2776.45"},
        {771, "Centro Cirúrgico Nossa Senhora", {},
         {"JULIANA FERREIRA LIMA", "ANA PAULA RIBEIRO SANTOS", "RODRIGO TAVARES NUNES"},
         {"694.42", "1,174.50", "881.81"}, "3", "2750.73"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payer);
        DepositParams p = params(month.addDays(9), c.payer);
        p.places[0] = c.place;
        ASSERT_EQ(run(p), DepositOutcome::Ran) << prompts->shown.join('\n').toStdString();
        EXPECT_EQ(feeLines(c.payer), c.fees);
        EXPECT_EQ(column(kPerProfessional, "nome"), c.names);
        EXPECT_EQ(column(kPerProfessional, "deposito"), c.deposits);
        EXPECT_EQ(depositResult()->depositCountText(), c.count);
        EXPECT_EQ(depositResult()->depositTotalText(), c.total);
    }
}

} // namespace
