// System invoices through the deposit screen: the invoice written for each
// group-company invoice of a run with a request date (every column), the
// production rows linked to it (all of them, or one when the payer requires
// each launch on its own), a second launch that adds nothing, an invoice
// already there (with its PDF) kept and linked, the launches refused, a launch
// after a printed report, a failure between insert and link that leaves
// neither, and two programs launching the same month at once. Every launch
// ends saying how many invoices it launched, or that it launched none and why.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/unitlock.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"
#include "payout/outputs_fixture.h"
#include "payout/system_invoices.h"
#include "support/lostcommit.h"
#include "support/reportdialogs.h"

using namespace zub;
using namespace depfix;
using namespace outfix;
namespace ui = zubtest::ui;

namespace {

const QDate kRequest(2020, 12, 5);
// The end of a launch whose one invoice was there before.
const QString kKeptBefore = QStringLiteral("Lancamento de notas encerrado !\nNenhuma nota foi lançada: 1 já "
                                           "estava(m) lançada(s) e foi(ram) mantida(s), com os seus lançamentos.");

class SystemInvoicesTest : public OutputsTest {
protected:
    void SetUp() override
    {
        OutputsTest::SetUp();
        const QString db = dbs->clientDb();
        // The partner's two rows at place A of the request date (1,234,567.89
        // between them) and, never linked, one without a request date and one
        // at place B; the partner banks with his company, so no fee line.
        dbs->exec(db, "update medicos set banco='1' where numero=?", {kPartner});
        dbs->exec(db, "update zubernacolo set dt_solic_nota=?, v_prof=1000000 where id_nome=?", {kRequest, kPartner});
        Production p;
        p.date = QDate(2020, 11, 20);
        p.dtSolicNota = kRequest;
        second = insertProduction(dbs, p);
        dbs->exec(db, "update zubernacolo set v_prof=234567.89 where numero=?", {second});
        first = dbs->scalar(db, "select min(numero) from zubernacolo where id_nome=?", {kPartner}).toInt();
        p.dtSolicNota = QVariant();
        unrequested = insertProduction(dbs, p);
        p.dtSolicNota = kRequest;
        p.place = kPlaceB;
        elsewhere = insertProduction(dbs, p);
        dbs->exec(db, "update zubernacolo set dt_solic_nota=? where id_nome=?", {kRequest, kOther});
        dbs->exec(db, "delete from contnotas");
    }
    void TearDown() override
    {
        DbConnection::setFaultHookForTests(nullptr);
        setUnitLockWaitSeconds(lockWait);
        OutputsTest::TearDown();
    }
    void launch() { click("bt_lan_not_ger"); }
    QList<QVariantList> invoices()
    {
        return dbs->rows(dbs->clientDb(), "select id_cont from contnotas order by id_cont");
    }
    // The production rows linked to an invoice.
    QList<int> linked(int idCont)
    {
        QList<int> out;
        for (const QVariantList &r :
             dbs->rows(dbs->clientDb(), "select numero from zubernacolo where zub_id_nota=? order by numero", {idCont}))
            out << r[0].toInt();
        return out;
    }

    int first = 0, second = 0, unrequested = 0, elsewhere = 0;
    const int lockWait = unitLockWaitSeconds();
};

TEST_F(SystemInvoicesTest, FirstLaunchWritesTheInvoiceAndLinksItsRowsOnce)
{
    runList("10/11/2020", "2020-12-05");
    const ClientDataSet *group = DepositResult::list(kGroupCompanies);
    ASSERT_EQ(group->recordCount(), 1);
    EXPECT_EQ(group->textAt(0, "nota"), "1,234,567.89");
    const int logged = accessLog(dbs->clientDb()).size();

    launch();
    EXPECT_EQ(prompts->shown, (QStringList{"message: agora os lancamentos de notas administradas",
                                           "message: Lancamento de notas encerrado !\n1 nota(s) lançada(s)."}));
    EXPECT_EQ(prompts->longRunSteps.filter("Lançando"),
              (QStringList{"Lançando 1 nota(s)..  0/1", "Lançando 1 nota(s)..  1/1"}));
    const QList<QStringList> log = accessLog(dbs->clientDb());
    ASSERT_EQ(log.size(), logged + 1);
    EXPECT_EQ(log.last(), (QStringList{"admin", "Lancar nota(s) mandntendo as que tem PDF - Geridas",
                                       kPayerName + " 2020-12-05  -  " + kPlaceA + "  -  " + kPayerName + " " +
                                           kPlaceA}));
    EXPECT_FALSE(child<QPushButton>("bt_lan_not_ger")->isVisible());

    const QString placeId = dbs->scalar(dbs->clientDb(), "select id_local from local_zub where loc_local=?", {kPlaceA})
                                .toString();
    const QList<QVariantList> rows = dbs->rows(
        dbs->clientDb(),
        "select tomador_id_cont,prestador_id_cont,prestador_nom_cont,emissao_cont,vlr_bruto_cont,vlr_ir_ret_cont,"
        "vlr_pis_ret_cont,vlr_confis_ret_cont,vlr_csl_ret_cont,vlr_liq_cont,banco_dep_cont,num_nota,cod_nota,"
        "descricao_nota,dt_trabalhos,data_dep,forma_pag,os_nota,compet_cont,gera_cred_pis_cof,loc_trabalhos,"
        "prest_end_cont,prest_mun_cont,prest_cnpj_cont,prest_tipo_iss_cont,tomad_end_cont,tomad_mun_cont,"
        "tomad_cnpj_cont,tomad_tipo_iss_cont,vinc_not,log_user,dt_solicitacao,prof_id_cont,zub_dif_cont,"
        "nota_do_sistema,status_nota,img_nota,id_cont from contnotas");
    ASSERT_EQ(rows.size(), 1);
    const auto amount = [&](const char *field) { return group->textAt(0, field).remove(u',').toDouble(); };
    const QVariantList expected = {
        kPayer, kGroup, kGroupName, QVariant(QMetaType(QMetaType::QDate)), 1234567.89, amount("ir"), amount("pis"),
        amount("cofins"), amount("cssll"), amount("liquido_nota"), "", "", "",
        "Serviços médicos prestados em: " + kPlaceA + " - por: " + kPartnerName, QDate(2020, 11, 10),
        QVariant(QMetaType(QMetaType::QDate)), 0, "", QDate(2020, 11, 30), "s", placeId, "AV. DO GRUPO 5",
        "Valinhos", "11222333000181", "prof", "RUA DO PAGADOR 10", "Campinas", "77888999000100", "perc", 0, "admin",
        kRequest, kPartner, 0, "s", QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QByteArray))};
    ASSERT_EQ(rows[0].size(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[0][i].isNull(), expected[i].isNull());
        if (expected[i].metaType().id() == QMetaType::Double) {
            EXPECT_NEAR(rows[0][i].toDouble(), expected[i].toDouble(), 1e-9);
        } else if (!expected[i].isNull()) {
            EXPECT_EQ(rows[0][i].toString(), expected[i].toString());
        }
    }
    const int id = rows[0].last().toInt();
    // Every row of the invoice's company, payer, month, place, professional and request date.
    EXPECT_EQ(linked(id), (QList<int>{first, second}));

    // A second launch of the same month adds nothing, keeps the links and says so.
    runList("10/11/2020", "2020-12-05");
    launch();
    EXPECT_EQ(prompts->messages.last(), kKeptBefore);
    EXPECT_EQ(invoices().size(), 1);
    EXPECT_EQ(linked(id), (QList<int>{first, second}));
    EXPECT_EQ(count("select count(*) from zubernacolo where zub_id_nota is not null"), 2);
}

// A payer that requires each launch on its own: one production row is linked.
TEST_F(SystemInvoicesTest, EachLaunchOnItsOwnLinksOneRow)
{
    dbs->exec(dbs->clientDb(), "update zubernacolo set pag_exige_lanc_ind='s'");
    runList("10/11/2020", "2020-12-05");
    launch();
    ASSERT_EQ(invoices().size(), 1);
    EXPECT_EQ(linked(invoices()[0][0].toInt()), QList<int>{first});
}

// An invoice of the same keys already there (its PDF stored) stays as it is and
// gets the links.
TEST_F(SystemInvoicesTest, AnInvoiceAlreadyThereIsKeptAndLinked)
{
    const QString placeId = dbs->scalar(dbs->clientDb(), "select id_local from local_zub where loc_local=?", {kPlaceA})
                                .toString();
    dbs->exec(dbs->clientDb(),
              "insert into contnotas (tomador_id_cont, prestador_id_cont, dt_trabalhos, loc_trabalhos, prof_id_cont, "
              "dt_solicitacao, zub_dif_cont, num_nota, vlr_bruto_cont, img_nota, nota_do_sistema) values "
              "(?, ?, '2020-11-01', ?, ?, ?, 0, '000123', 999, 'PDF', 'n')",
              {kPayer, kGroup, placeId, kPartner, kRequest});
    const QList<QVariantList> before = dbs->rows(dbs->clientDb(), "select * from contnotas");
    runList("10/11/2020", "2020-12-05");
    launch();
    EXPECT_EQ(prompts->messages.last(), kKeptBefore);
    EXPECT_EQ(dbs->rows(dbs->clientDb(), "select * from contnotas"), before);
    EXPECT_EQ(linked(before[0][0].toInt()), (QList<int>{first, second}));
}

// What is refused before anything is written (the access-log row aside).
TEST_F(SystemInvoicesTest, LaunchesRefused)
{
    // A run without a request date: its invoices would link to nothing.
    runList();
    launch();
    EXPECT_EQ(prompts->messages,
              QStringList{"As notas não foram lançadas: a lista de depósitos foi gerada sem data de solicitação. "
                          "Marque a data de solicitação, escolha-a e gere a lista de novo."});
    EXPECT_TRUE(child<QPushButton>("bt_lan_not_ger")->isVisible());

    // The billing firm and QK launch nothing.
    for (const int payer : {19, 114}) {
        SCOPED_TRACE(payer);
        dbs->exec(dbs->clientDb(), "update zubernacolo set id_prestador_pagador=? where data < '2020-12-01' and "
                                   "data >= '2020-11-01'",
                  {QString::number(payer)});
        const QString name =
            dbs->scalar(dbs->clientDb(), "select r_social from prestador where id_prest=?", {payer}).toString();
        runList("10/11/2020", QString(), kPlaceA, name);
        ASSERT_NE(depositResult(), nullptr);
        const int logged = accessLog(dbs->clientDb()).size();
        launch();
        EXPECT_EQ(prompts->messages, QStringList{"Nao serao lancadas notas .... "});
        EXPECT_EQ(accessLog(dbs->clientDb()).size(), logged + 1);
    }
    EXPECT_TRUE(invoices().isEmpty());
    EXPECT_EQ(count("select count(*) from zubernacolo where zub_id_nota is not null"), 0);
}

// A run whose list has no invoice of a group company launches nothing and says why.
TEST_F(SystemInvoicesTest, ALaunchOfAListWithoutGroupInvoicesSaysWhy)
{
    dbs->exec(dbs->clientDb(), "update prestador set empresa_do_grupo='n' where id_prest=?", {kGroup});
    runList("10/11/2020", "2020-12-05");
    ASSERT_EQ(DepositResult::list(kGroupCompanies)->recordCount(), 0);
    launch();
    EXPECT_EQ(prompts->shown, (QStringList{"message: agora os lancamentos de notas administradas",
                                           "message: Lancamento de notas encerrado !\nNenhuma nota foi lançada: a "
                                           "lista de depósitos não tem notas de empresas do grupo."}));
    EXPECT_TRUE(invoices().isEmpty());
}

// The printed report leaves the run's lists as they were: the launch after it
// writes the invoice.
TEST_F(SystemInvoicesTest, ALaunchAfterAPrintedReport)
{
    runList("10/11/2020", "2020-12-05");
    zubtest::ScriptedReportDialogs dialogs;
    dialogs.destination = ReportDestination::Printer;
    dialogs.printerFile = work->path() + "/impresso.pdf";
    click("bt_gera_relat_dep_imp");
    ASSERT_EQ(dialogs.asked, (QStringList{"Output Options", "print"}));
    prompts->clear();
    launch();
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    ASSERT_EQ(invoices().size(), 1);
    EXPECT_EQ(linked(invoices()[0][0].toInt()), (QList<int>{first, second}));
}

// A failure between the insert and the link rolls the invoice back with it: no
// invoice stands without its links. The next launch writes both.
TEST_F(SystemInvoicesTest, AFailureBetweenInsertAndLinkLeavesNeither)
{
    runList("10/11/2020", "2020-12-05");
    DbConnection::setFaultHookForTests([](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && sql.startsWith("update zubernacolo set zub_id_nota"))
            throw DbError(QStringLiteral("recusado pelo teste"));
    });
    launch();
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_EQ(prompts->messages.last(),
              "Lancamento de notas encerrado !\nNenhuma nota foi lançada: 1 não foi(ram) lançada(s) (veja a seguir).");
    EXPECT_EQ(prompts->errors,
              QStringList{"Notas não lançadas (nada foi gravado para elas):\n" + kGroupName + ": recusado pelo teste"});
    EXPECT_TRUE(invoices().isEmpty());
    EXPECT_EQ(count("select count(*) from zubernacolo where zub_id_nota is not null"), 0);
    EXPECT_TRUE(child<QPushButton>("bt_lan_not_ger")->isVisible());

    prompts->clear();
    launch();
    ASSERT_EQ(invoices().size(), 1);
    EXPECT_EQ(linked(invoices()[0][0].toInt()), (QList<int>{first, second}));
}

// The answer to an invoice's commit lost: the invoice with its links is found
// stored and said so, never written twice; surely not stored, it is launched
// again; when it cannot be looked up, the user is told that it is not known
// and how to check, and the button stays.
TEST_F(SystemInvoicesTest, ALaunchWhoseCommitAnswerIsLostSaysWhatIsStored)
{
    const QString stored = storedAfterLossMessage("a nota de " + kGroupName + " está gravada, com os seus lançamentos");
    const struct {
        const char *what;
        zubtest::LostCommit::Plan plan;
        bool saidStored;
        QString end; // the launch's end
        QStringList errors;
    } cases[] = {
        {"the answer lost after the commit", {"insert into contnotas", true}, true, "1 nota(s) lançada(s).", {}},
        {"lost before the commit was sent", {"insert into contnotas", false}, false, "1 nota(s) lançada(s).", {}},
        {"the answer lost and no look-up",
         {"insert into contnotas", true, false, "select id_cont from contnotas"},
         false,
         "Nenhuma nota lançada com certeza: de 1 não se sabe se foi(ram) lançada(s) (veja a seguir).",
         {"Notas que podem não ter sido lançadas:\n" + kGroupName +
          ": A conexão com o banco de dados foi perdida ao confirmar a gravação e os dados não puderam ser lidos de "
          "novo: não se sabe se ela foi feita. Lance as notas de novo para conferir: uma nota já gravada é encontrada "
          "e não se repete.\nLost connection to server during query"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dbs->exec(dbs->clientDb(), "delete from contnotas");
        dbs->exec(dbs->clientDb(), "update zubernacolo set zub_id_nota = null");
        runList("10/11/2020", "2020-12-05");
        prompts->clear();
        {
            zubtest::LostCommit lost(c.plan);
            launch();
            EXPECT_EQ(lost.lost(), 1);
        }
        ASSERT_EQ(invoices().size(), 1);
        EXPECT_EQ(linked(invoices()[0][0].toInt()), (QList<int>{first, second}));
        EXPECT_EQ(prompts->messages.contains(stored), c.saidStored) << prompts->messages.join('\n').toStdString();
        EXPECT_TRUE(prompts->messages.contains("Lancamento de notas encerrado !\n" + c.end))
            << prompts->messages.join('\n').toStdString();
        EXPECT_EQ(prompts->errors, c.errors);
        EXPECT_EQ(child<QPushButton>("bt_lan_not_ger")->isVisible(), !c.errors.isEmpty());
    }
}

// Two programs launching the same month: the second, arriving while the first
// is between its check and its insert, waits for the lock and is told; run
// again, it finds the first one's invoice. One invoice in every case.
TEST_F(SystemInvoicesTest, TwoProgramsLaunchingTheSameMonthInsertOnce)
{
    setUnitLockWaitSeconds(1);
    runList("10/11/2020", "2020-12-05");
    const DepositResult *result = depositResult();
    ASSERT_NE(result, nullptr);

    Tdm other(settings());
    const DbSettings c = dbs->clientSettings();
    other.switchClient(c.host + ":" + QString::number(c.port), c.user, c.database, c.password);
    // The other program's invoice: the same row of the same run.
    QVariantMap shared{{"id_tomad", kPayer},
                       {"pagador", QString::number(kPayer)},
                       {"mes_ini", QDate(2020, 11, 1)},
                       {"mes_fim", QDate(2020, 12, 1)},
                       {"dt_trab", QDate(2020, 11, 10)},
                       {"loc1", kPlaceA},
                       {"dt_solic", kRequest},
                       {"compet_cont", QDate(2020, 11, 30)},
                       {"login", "escr"},
                       {"tomad_end", ""},
                       {"tomad_muni", ""},
                       {"tomad_cnpj", ""},
                       {"tomad_tipo_iss", ""},
                       {"loc_trabalhos", dbs->scalar(dbs->clientDb(), "select id_local from local_zub where loc_local=?",
                                                     {kPlaceA})
                                             .toString()}};
    const SystemInvoice theirs =
        SystemInvoice::fromRow(DepositResult::list(kGroupCompanies)->rowAt(0), result->params, shared);

    bool inside = false, told = false;
    DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool answered) {
        if (inside || !answered || !sql.startsWith("select id_cont from contnotas"))
            return;
        // This program has found no invoice and is about to insert one.
        inside = true;
        Tdm *mine = zub::dm;
        zub::dm = &other;
        try {
            launchSystemInvoice(theirs);
        } catch (const DbError &e) {
            told = e.kind() == DbError::Kind::Busy;
        }
        zub::dm = mine;
    });
    launch();
    DbConnection::setFaultHookForTests(nullptr);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(told);
    ASSERT_EQ(invoices().size(), 1);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();

    // The other program again, now that the month is free: it finds that invoice.
    zub::Tdm *mine = zub::dm;
    zub::dm = &other;
    const int theirId = launchSystemInvoice(theirs).id;
    zub::dm = mine;
    EXPECT_EQ(theirId, invoices()[0][0].toInt());
    EXPECT_EQ(invoices().size(), 1);
    EXPECT_EQ(linked(theirId), (QList<int>{first, second}));
}

} // namespace
