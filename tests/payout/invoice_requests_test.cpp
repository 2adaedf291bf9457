// Invoice requests through the deposit screen against a local mail server: the
// recipients dialog, the exact bodies and subjects of the group's and the
// outside companies' requests, the professionals block in both modes with the
// procedures of a "PVN" place, the mail-log row of each message the server
// accepted, the text-message notice, and what is sent when companies are
// unticked, have no administrator address, or the payer's account is wrong.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QTest>
#include <optional>

#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "payout/deposit_run.h"
#include "payout/outputs_fixture.h"
#include "payout/u_m_geridas.h"
#include "core/data/fieldinput.h"
#include "support/hostile.h"
#include "support/lostcommit.h"
#include "support/settingsfile.h"
#include "support/ticks.h"

using namespace zub;
using namespace depfix;
using namespace outfix;
namespace ui = zubtest::ui;

namespace {

const QString kAdmGroup = QStringLiteral("adm.grupo@example.com");
const QString kCopyGroup = QStringLiteral("copia.grupo@example.com");

// The lines of an HTML body as sent (each line ended by CR LF).
QStringList bodyLines(const zubtest::ReceivedMail &m)
{
    QString html = m.html;
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = html.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class InvoiceRequestsTest : public OutputsTest {
protected:
    // The rows of the mail log, oldest first.
    QList<QVariantList> mailLog()
    {
        return dbs->rows(dbs->clientDb(),
                         "select sender,destino,to_cc,to_bcc,assunto,mensagem,data_envio,loc_zub,data_trab,empresa,"
                         "remetente,usuario from cont_mail_notas order by Id_mail");
    }
    // OutputsTest::request, which also checks that every company listed comes ticked.
    QStringList request(const char *button, std::function<void(Tf_mail_geridas *)> act = {})
    {
        return OutputsTest::request(button, [act](Tf_mail_geridas *d) {
            for (QCheckBox *b : d->boxes())
                EXPECT_TRUE(b->isChecked()) << b->text().toStdString();
            if (act)
                act(d);
        });
    }
    bool visible(const char *name) { return child<QWidget>(name)->isVisible(); }
};

// The group run with every company ticked: the request, its log row and its
// notice, exactly as they go out; the window held still while it sends.
TEST_F(InvoiceRequestsTest, GroupRunSendsLogsAndNotifiesEachCompany)
{
    runList();
    const ClientDataSet *group = DepositResult::list(kGroupCompanies);
    ASSERT_EQ(group->recordCount(), 1);
    const int logged = accessLog(dbs->clientDb()).size();

    bool heldStill = true;
    prompts->onLongRunStep = [&](const QString &, int, int) { heldStill = heldStill && heldForSending(); };
    prompts->answers = {mrYes};
    const QStringList captions = request("bt_sol_not_ger", [](Tf_mail_geridas *d) {
        EXPECT_EQ(d->windowTitle(), "E-mail para:");
        EXPECT_EQ(d->boxes().value(0)->objectName(), "chb_0");
    });
    EXPECT_EQ(captions, QStringList{kGroupName});
    EXPECT_EQ(prompts->shown, (QStringList{"message: Sera(ão) pedida(s) nota(s) para : \n" + kGroupName + "\n",
                                           "question: Tem certeza de executar estas acoes ?",
                                           "message: Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 "
                                           "com falha."}));
    EXPECT_TRUE(heldStill);
    EXPECT_EQ(prompts->longRunSteps.filter("Enviando"),
              (QStringList{"Enviando 1 e-mail(s)..  0/1", "Enviando 1 e-mail(s)..  1/1"}));

    const QList<zubtest::ReceivedMail> got = mail->messages();
    ASSERT_EQ(got.size(), 2);
    const zubtest::ReceivedMail &mail = got[0];
    EXPECT_EQ(mail.login, kPayerMail);
    EXPECT_EQ(mail.rcptTos, (QStringList{kAdmGroup, kCopyGroup}));
    EXPECT_EQ(mail.header("From"), kPayerName + " <" + kPayerMail + ">");
    EXPECT_EQ(mail.header("Cc"), kCopyGroup);
    const QString subject = "Solicitaçao de nota fiscal de " + kGroupName + " no mês de 11/2020 - " + kPlaceA +
                            " em: Campinas";
    EXPECT_EQ(mail.header("Subject"), subject);
    const QStringList body = {
        "<h3>A " + kPayerName + " - RUA DO PAGADOR 10 - Campinas, ",
        "<h3>CNPJ: 77888999000100 , <BR>solicita nota para : ",
        kGroupName + "<BR>",
        "Referente aos serviços prestados em " + kPlaceA + " no mês de 11/2020<BR><BR><BR>",
        "<FONT COLOR=\"red\">",
        "Solicito colocar a descrição abaixo na nota fiscal e envia-la respondendendo a este e-mail. <BR>",
        "\"Servicos medicos prestados em " + kPlaceA + " na cidade de: Campinas\". <BR>",
        "</FONT><BR><BR>",
        "Competência da nota a ser emitida: 11-2020<BR><BR>",
        // The work's value; the transfer fee line adds nothing to the invoice.
        "Valor total dos serviços da nota: R$ 1,044.00<BR><BR>",
        "<h4>Retençöes obrigatórias: <BR>",
        "PIS   : R$ " + group->textAt(0, "pis") + "<BR>",
        "COFINS: R$ " + group->textAt(0, "cofins") + "<BR>",
        "CSSLL : R$ " + group->textAt(0, "cssll") + "<BR>",
        "IR    : R$ " + group->textAt(0, "ir") + "<BR><BR></h4>",
        "<h3>Liquido a ser depositado : R$ " + group->textAt(0, "liquido_nota") + "<BR></h3>",
        // One invoice for the company: its professionals (by CNPJ) with their deposit.
        "<br><h4>Profissionais :<br><br></h3></h2>" + kPartnerName + " - R$ 857.00<br></h4>",
        "<BR><BR><h3>" + kGroupName + "<BR></h3>",
    };
    EXPECT_EQ(bodyLines(mail), body);

    const QList<QVariantList> log = mailLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], (QVariantList{kPayerMail, kAdmGroup, kCopyGroup, "", subject, body.mid(0, 17).join(QString()),
                                    QDateTime(QDate(2020, 12, 17), QTime(9, 30)), kPlaceA, QDate(2020, 11, 10),
                                    kGroupName, kPayerName, "admin"}));

    const zubtest::ReceivedMail &notice = got[1];
    EXPECT_EQ(notice.rcptTos, QStringList{kGateway});
    EXPECT_EQ(notice.login, kPayerMail);
    EXPECT_EQ(notice.header("Subject"), "+5511987654321,+5519912345678");
    EXPECT_EQ(notice.html.trimmed(), "A " + kPayerName + " encaminhou mail solicitando nota de servicos -" + kPlaceA +
                                         "-11/2020. Caso nao tenha recebido, favor contactar. Att. Zubernacolo");

    // The group run writes no access-log row; it hides its button and the
    // system invoices', and leaves the deposit list whole.
    EXPECT_EQ(accessLog(dbs->clientDb()).size(), logged);
    EXPECT_FALSE(visible("bt_sol_not_ger"));
    EXPECT_FALSE(visible("bt_lan_not_ger"));
    EXPECT_TRUE(visible("bt_sol_not_ext"));
    EXPECT_EQ(child<DbGrid>("dbg_gera_ret")->model()->rowCount(), 2);
    EXPECT_TRUE(win->menuBar()->isEnabled());
    EXPECT_TRUE(child<QWidget>("dbg_gera_ret")->isEnabled());
    EXPECT_EQ(win->findChild<QPushButton *>("bt_cancelar_execucao"), nullptr);
}

// What stops a run before anything is sent, and what a run with nothing
// ticked does: no mail, no log row; a stopped run keeps its button and leaves
// no selection for the next showing of the dialog.
TEST_F(InvoiceRequestsTest, GuardsCancelAndNothingTicked)
{
    addCompany(611, "OUTRA EMPRESA DO GRUPO LTDA", "adm.outra@example.com", 603, "CARLA OUTRA TESTE");
    runList();
    const QStringList all = {kGroupName, "OUTRA EMPRESA DO GRUPO LTDA"};

    // The competence left on today: said, and no dialog (one would wait here).
    typeDate("dtp_comp_notas", "17/12/2020");
    click("bt_sol_not_ger");
    EXPECT_EQ(prompts->shown, QStringList{"message: Indique uma competencia diferente de hoje !"});
    // A competence that is no date is refused and kept; nothing runs.
    for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
        SCOPED_TRACE(h.what);
        prompts->clear();
        ui::paste(child<DatePicker>("dtp_comp_notas"), h.text);
        for (const char *button : {"bt_sol_not_ger", "bt_sol_not_ext", "bt_lan_not_ger"})
            click(button);
        EXPECT_TRUE(prompts->errors.contains(invalidValueMessage("Competencia das notas a solicitar", h.text)))
            << prompts->errors.join('\n').toStdString();
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('\n').toStdString();
        EXPECT_EQ(child<DatePicker>("dtp_comp_notas")->text(), h.text);
    }
    typeDate("dtp_comp_notas", "30/11/2020");

    // Closed by its window button: every company goes on to the question;
    // Cancel there sends nothing and keeps the button.
    prompts->clear();
    prompts->answers = {mrCancel};
    QStringList captions;
    whenShown<Tf_mail_geridas>("E-mail para:", [&](Tf_mail_geridas *d) {
        for (QCheckBox *b : d->boxes())
            captions << b->text();
        ui::click(ui::find<QPushButton>(d, "bt_chbox_false"));
        d->close();
    });
    click("bt_sol_not_ger");
    EXPECT_EQ(captions, all);
    EXPECT_EQ(prompts->shown, QStringList{"question: Tem certeza de executar estas acoes ?"});
    EXPECT_TRUE(visible("bt_sol_not_ger"));

    // Unticked in one showing, listed and ticked again in the next.
    prompts->clear();
    prompts->answers = {mrCancel};
    EXPECT_EQ(request("bt_sol_not_ger", [](Tf_mail_geridas *d) { d->boxes().value(1)->click(); }), all);
    prompts->clear();
    prompts->answers = {mrYes};
    EXPECT_EQ(request("bt_sol_not_ger",
                      [](Tf_mail_geridas *d) { ui::click(ui::find<QPushButton>(d, "bt_chbox_false")); }),
              all);
    EXPECT_EQ(prompts->shown, (QStringList{"message: Sera(ão) pedida(s) nota(s) para : \n",
                                           "question: Tem certeza de executar estas acoes ?",
                                           "message: Envio encerrado: 0 e-mail(s) enviado(s), 0 não enviado(s), 0 "
                                           "com falha."}));
    EXPECT_TRUE(mail->messages().isEmpty());
    EXPECT_TRUE(mailLog().isEmpty());
    EXPECT_FALSE(visible("bt_sol_not_ger"));
}

// Exactly the ticked companies receive: one whose name extends a ticked one's
// does not; one without an administrator address is named, skipped, and still
// gets its notice. Names go into the body escaped and into the log as they are.
TEST_F(InvoiceRequestsTest, OnlyTickedCompaniesWithAnAddressReceiveTheirRequest)
{
    const QString filial = kGroupName + " FILIAL";
    const QString davila = QStringLiteral("D'AVILA <CLINICA> & CIA LTDA");
    const QString semAdm = QStringLiteral("SEM ADMINISTRADOR LTDA");
    addCompany(611, filial, "adm.filial@example.com", 603, "CARLA FILIAL TESTE");
    addCompany(612, davila, "adm.davila@example.com", 604, "DANIEL D'AVILA TESTE");
    addCompany(613, semAdm, "", 605, "ELISA SEM ADM TESTE");
    runList();

    prompts->answers = {mrYes};
    const QStringList captions = request("bt_sol_not_ger", [&](Tf_mail_geridas *d) {
        for (QCheckBox *b : d->boxes())
            if (b->text() == filial)
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
    });
    EXPECT_EQ(captions, (QStringList{davila, kGroupName, filial, semAdm}));
    EXPECT_EQ(prompts->messages.value(0),
              "Sera(ão) pedida(s) nota(s) para : \n" + davila + "\n" + kGroupName + "\n" + semAdm + "\n");
    EXPECT_EQ(prompts->messages.value(1), "As empresas abaixo não tem e-mail de administrador cadastrado: \n" + semAdm +
                                              "\n\nDeve ser cadastado o e-mail para envio da solicitação.");
    EXPECT_EQ(prompts->messages.value(2),
              "Envio encerrado: 2 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha.\nNão enviados:\n" + semAdm +
                  ": sem e-mail de administrador cadastrado\nOs não enviados por falta de e-mail válido só poderão "
                  "ser enviados depois que o e-mail for cadastrado e a lista for gerada de novo em \"Gerar lista de "
                  "depositos\". A lista nova oferece todos outra vez: desmarque os já enviados.");

    QStringList recipients;
    QString davilaCompany;
    for (const zubtest::ReceivedMail &m : mail->messages()) {
        recipients << m.rcptTos.join(u',');
        if (m.rcptTos.contains("adm.davila@example.com"))
            davilaCompany = bodyLines(m).value(2);
    }
    // Requests and notices in list order; the company without an address gets its notice only.
    EXPECT_EQ(recipients, (QStringList{"adm.davila@example.com", kGateway, kAdmGroup + "," + kCopyGroup, kGateway,
                                       kGateway}));
    EXPECT_EQ(davilaCompany, "D'AVILA &lt;CLINICA&gt; &amp; CIA LTDA<BR>");
    const QList<QVariantList> log = mailLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][9].toString(), davila);
    EXPECT_EQ(log[0][4].toString(), "Solicitaçao de nota fiscal de " + davila + " no mês de 11/2020 - " + kPlaceA +
                                        " em: Campinas");
    EXPECT_EQ(log[1][9].toString(), kGroupName);

    // A company left without its request keeps the button; the next showing
    // lists the companies not sent, the unticked one among them, and never a
    // company whose request went, though its name begins another's.
    EXPECT_TRUE(visible("bt_sol_not_ger"));
    prompts->clear();
    prompts->answers = {mrCancel};
    EXPECT_EQ(request("bt_sol_not_ger"), (QStringList{filial, semAdm}));
}

// A payer account the server refuses: nothing is logged, and the run ends with
// one summary that names the company and the server's reason.
TEST_F(InvoiceRequestsTest, AWrongPasswordLogsNothingAndIsReported)
{
    dbs->exec(dbs->clientDb(), "update prestador set mail_remet_pass='errada' where id_prest=?", {kPayer});
    runList();
    prompts->answers = {mrYes};
    request("bt_sol_not_ger");
    EXPECT_TRUE(mail->messages().isEmpty());
    EXPECT_TRUE(mailLog().isEmpty());
    const QString summary = prompts->messages.value(1);
    EXPECT_TRUE(summary.startsWith("Envio encerrado: 0 e-mail(s) enviado(s), 0 não enviado(s), 1 com falha.\nErro ao "
                                   "tentar enviar:\n" +
                                   kGroupName + ": "))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("535")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Não conseguiu enviar o sms de aviso de pedido de nota para a " + kGroupName))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains("errada"));
    // Nothing went: the buttons stay to send it.
    EXPECT_TRUE(visible("bt_sol_not_ger"));
    EXPECT_TRUE(visible("bt_lan_not_ger"));
}

} // namespace

namespace {

// The outside companies' requests: their access-log row, their own texts, the
// four "Não se aplica" lines of a Simples company (and the amounts of any
// other), each professional's block in full, and the notice only while
// "com sms - externos" is ticked.
TEST_F(InvoiceRequestsTest, OutsideRunWithItsOwnTextsAndOptionalNotice)
{
    dbs->exec(dbs->clientDb(), "update zubernacolo set opta_simples='S' where id_prest_zub=?", {kOutside});
    runList();
    const ClientDataSet *outside = DepositResult::list(kOutsideCompanies);
    ASSERT_EQ(outside->recordCount(), 1);
    EXPECT_EQ(outside->textAt(0, "nota"), "400.00");
    ClientDataSet *professionals = DepositResult::list(kPerProfessional);
    ASSERT_TRUE(professionals->locate("nome", kOtherName));
    const QString deposit = professionals->text("deposito"), estimate = professionals->text("liq_estimado");

    prompts->answers = {mrYes};
    request("bt_sol_not_ext");
    EXPECT_EQ(prompts->shown,
              (QStringList{"message: Sera(ão) pedida(s) nota(s) para : \n" + kOutsideName + "\n",
                           "question: Tem certeza de enviar os e-mail(s) de solicitação de notas de EXTERNOS?",
                           "message: Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha."}));
    EXPECT_EQ(prompts->longRunSteps.filter("Enviando"),
              (QStringList{"Enviando 1 e-mail(s) de EXTERNOS.  0/1", "Enviando 1 e-mail(s) de EXTERNOS.  1/1"}));
    EXPECT_EQ(accessLog(dbs->clientDb()).last(),
              (QStringList{"admin", "Solicitar notas  e-mail (EXTERNOS)", kPayerName + "  " + kPlaceA}));

    QList<zubtest::ReceivedMail> got = mail->messages();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].rcptTos, QStringList{"adm.externa@example.com"});
    EXPECT_EQ(got[0].header("Subject"), "Solicitaçao de nota fiscal de " + kOutsideName + " no mês de 11/2020 - " +
                                            kPlaceA + " em :Campinas");
    const QStringList simples = {
        "<h3>A " + kPayerName + " - RUA DO PAGADOR 10 - Campinas,  ",
        "<h3>CNPJ: 77888999000100 , <BR>solicita nota para : ",
        kOutsideName + "<BR>",
        "Referente aos serviços prestados em " + kPlaceA + " no mês de 11/2020 <BR><BR><BR>",
        "<FONT COLOR=\"red\">",
        "Solicito colocar a descrição abaixo na nota fiscal e envia-la respondendendo a este e-mail <BR>",
        "\"Servicos medicos prestados em " + kPlaceA + " na cidade de: Campinas\". <BR>",
        "<FONT COLOR=\"black\"><BR><BR>",
        "Competência da nota a ser emitida: 11-2020<BR><BR>",
        "Valor total dos serviços da nota: R$ 400.00<BR><BR>",
        "<h4>Retençöes obrigatórias: <BR>",
        "PIS   : Não se aplica<BR>",
        "COFINS: Não se aplica<BR>",
        "CSSLL : Não se aplica<BR>",
        "IR    : Não se aplica<BR><BR></h3>",
        "<h3>Liquido a ser depositado : R$ 400.00<BR></h3>",
        // One invoice for the company: each of its professionals in full; the
        // company tells the estimated net value.
        "<br><h4>Valor dos profissionais :<br><p><hr size=5 width=70% align=left><h3>" + kOtherName +
            "</h3><h4> -  //  Valor após retenção obrigatoria: R$ " + deposit + "</h4> //  Liquido estimado: R$ " +
            estimate + "<br><br></h4>",
        "<BR><BR><h3>" + kPayerName + "</h3><BR>",
    };
    EXPECT_EQ(bodyLines(got[0]), simples);
    EXPECT_EQ(got[1].rcptTos, QStringList{kGateway});
    EXPECT_EQ(got[1].header("Subject"), "+55,+55");
    EXPECT_EQ(got[1].html.trimmed(), "A " + kPayerName + " encaminhou mail solicitando nota de servicos -" + kPlaceA +
                                         " de 11/2020. Favor conferir o mail. Att. Zubernacolo");
    ASSERT_EQ(mailLog().size(), 1);
    EXPECT_EQ(mailLog()[0].mid(1, 3), (QVariantList{"adm.externa@example.com", "", ""}));
    EXPECT_FALSE(visible("bt_sol_not_ext"));
    EXPECT_FALSE(visible("chb_sms_ext"));
    EXPECT_TRUE(visible("bt_sol_not_ger"));

    // A company outside the Simples: its withholdings; without the box ticked, no notice.
    dbs->exec(dbs->clientDb(), "update zubernacolo set opta_simples='n' where id_prest_zub=?", {kOutside});
    runList();
    mail->clear();
    QTest::mouseClick(child<QCheckBox>("chb_sms_ext"), Qt::LeftButton);
    prompts->answers = {mrYes};
    request("bt_sol_not_ext");
    got = mail->messages();
    ASSERT_EQ(got.size(), 1);
    QStringList other = simples;
    for (int i = 11; i < 15; ++i)
        other[i] = QStringList{"PIS   : R$ ", "COFINS: R$ ", "CSSLL : R$ ", "IR    : R$ "}[i - 11] +
                   outside->textAt(0, QStringList{"pis", "cofins", "cssll", "ir"}[i - 11]) +
                   (i == 14 ? "<BR><BR></h3>" : "<BR>");
    other[15] = "<h3>Liquido a ser depositado : R$ " + outside->textAt(0, "liquido_nota") + "<BR></h3>";
    EXPECT_NE(outside->textAt(0, "liquido_nota"), "400.00");
    EXPECT_EQ(bodyLines(got[0]), other);
}

// One invoice per professional: the block of the professional the invoice
// names, with his own invoice value; at a place whose name starts with "PVN"
// also his procedures there (of the run's request date when it had one).
TEST_F(InvoiceRequestsTest, PerProfessionalBlocksAndTheProceduresOfPvnPlaces)
{
    const QString db = dbs->clientDb();
    const QString pvn = QStringLiteral("PVN NORTE");
    dbs->exec(db, "update prestador set emite_nota_individual='s', informa_liq='s' where id_prest=?", {kGroup});
    // Same bank as the company: no transfer fee line among the procedures.
    dbs->exec(db, "update medicos set banco='1' where numero=?", {kPartner});
    dbs->exec(db, "insert into local_zub (loc_local, cidade_local) values (?, 'Sumaré')", {pvn});
    for (const auto &[procedure, request] : {std::pair<QString, QVariant>{"SUTURA PVN", QDate(2020, 12, 5)},
                                             {"CONSULTA SEM DATA", QVariant()},
                                             {"SUTURA PVN", QDate(2020, 12, 5)},
                                             {"", QDate(2020, 12, 5)}}) {
        Production p;
        p.date = QDate(2020, 11, 20);
        p.place = pvn;
        p.dtSolicNota = request;
        const int n = insertProduction(dbs, p);
        dbs->exec(db, "update zubernacolo set procedimento=? where numero=?", {procedure, n});
    }

    const struct {
        const char *name;
        QString place;
        QString requestDate;
        QString procedures;
    } cases[] = {
        {"other place", kPlaceA, QString(), QString()},
        {"PVN place", pvn, QString(), "<p>Procedimentos: </p>CONSULTA SEM DATA<br>SUTURA PVN<br></h4>"
                                      "<hr size=5 width=70% align=left>"},
        {"PVN place, one request date", pvn, "2020-12-05",
         "<p>Procedimentos: </p>SUTURA PVN<br></h4><hr size=5 width=70% align=left>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mail->clear();
        runList("10/11/2020", c.requestDate, c.place);
        ClientDataSet *professionals = DepositResult::list(kPerProfessional);
        ASSERT_TRUE(professionals->locate("nome", kPartnerName));
        prompts->answers = {mrYes};
        request("bt_sol_not_ger");
        const QList<zubtest::ReceivedMail> got = mail->messages();
        ASSERT_EQ(got.size(), 2);
        EXPECT_EQ(bodyLines(got[0]).value(16),
                  "<br><h4>Profissionais :<br><br></h3></h2><hr size=5 width=70% align=left><h3>" + kPartnerName +
                      "</h3><h4> - Nota : R$ " + professionals->text("nota") +
                      "  //  Valor após retenção obrigatoria: R$ " + professionals->text("deposito") + "</h4>" +
                      c.procedures + " //  Liquido estimado: R$ " + professionals->text("liq_estimado") +
                      "<br><br></h4>");
    }
}

} // namespace

namespace {

// A body that cannot be built (its procedures could not be read) fails its
// company alone; the others are sent.
TEST_F(InvoiceRequestsTest, AnErrorBuildingOneBodyFailsThatCompanyAlone)
{
    const QString pvn = QStringLiteral("PVN NORTE");
    dbs->exec(dbs->clientDb(), "insert into local_zub (loc_local, cidade_local) values (?, 'Sumaré')", {pvn});
    dbs->exec(dbs->clientDb(), "update prestador set emite_nota_individual='s' where id_prest=?", {kGroup});
    Production p;
    p.date = QDate(2020, 11, 20);
    p.place = pvn;
    insertProduction(dbs, p);
    // A company with one invoice for all its professionals needs no procedures.
    addCompany(611, "OUTRA EMPRESA DO GRUPO LTDA", "adm.outra@example.com", 603, "CARLA OUTRA TESTE");
    runList("10/11/2020", QString(), pvn);

    DbConnection::setFaultHookForTests([](const QString &sql, const QVariantList &, bool answered) {
        if (!answered && sql.contains("group by zubernacolo.id_nome, procedimento"))
            throw DbError(QStringLiteral("recusado pelo teste"));
    });
    prompts->answers = {mrYes};
    request("bt_sol_not_ger");
    DbConnection::setFaultHookForTests(nullptr);

    QStringList recipients;
    for (const zubtest::ReceivedMail &m : mail->messages())
        recipients << m.rcptTos.join(u',');
    EXPECT_EQ(recipients, (QStringList{kGateway, "adm.outra@example.com", kGateway}));
    ASSERT_EQ(mailLog().size(), 1);
    EXPECT_EQ(mailLog()[0][9].toString(), "OUTRA EMPRESA DO GRUPO LTDA");
    EXPECT_EQ(prompts->messages.value(1), "Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 1 com falha.\n"
                                          "Erro ao tentar enviar:\n" +
                                              kGroupName +
                                              ": os procedimentos não foram lidos: recusado pelo teste\nPara enviar o "
                                              "que faltou, clique de novo em \"Solicitar nota ao administrador por "
                                              "e-mail e SMS - Geridas\": só os não enviados serão oferecidos.");
}

} // namespace

namespace {

// Three companies, and "Cancelar" clicked once the first is done: the run stops
// before its next message, logs the one sent and names the others; the button
// beside the gauge was all the screen offered meanwhile, and the screen still
// fits a 1366-pixel window.
TEST_F(InvoiceRequestsTest, ARunCancelledAfterTheFirstCompanySendsNothingMore)
{
    addCompany(611, "OUTRA EMPRESA DO GRUPO LTDA", "adm.outra@example.com", 603, "CARLA OUTRA TESTE");
    addCompany(612, "TERCEIRA EMPRESA DO GRUPO LTDA", "adm.terceira@example.com", 604, "DANIEL TERCEIRO TESTE");
    win->resize(1366, 698);
    runList();

    bool held = true, fits = true;
    prompts->onLongRunStep = [&](const QString &, int position, int) {
        held = held && heldForSending();
        const QScrollArea *area = win->findChild<QScrollArea *>("sa_paineis");
        fits = fits && win->screen("pn_gera_depositos")->minimumSizeHint().width() <= area->viewport()->width();
        if (position == 1)
            ui::click(child<QPushButton>("bt_cancelar_execucao"));
    };
    prompts->answers = {mrYes};
    const QStringList captions = request("bt_sol_not_ger");
    prompts->onLongRunStep = nullptr;
    ASSERT_EQ(captions.size(), 3);

    EXPECT_TRUE(held);
    EXPECT_TRUE(fits);
    EXPECT_EQ(prompts->messages.value(1), "Envio cancelado: 1 e-mail(s) enviado(s), 2 não enviado(s), 0 com falha.\n"
                                          "Não enviados:\n" +
                                              captions[1] + ": envio cancelado\n" + captions[2] +
                                              ": envio cancelado\nPara enviar o que faltou, clique de novo em "
                                              "\"Solicitar nota ao administrador por e-mail e SMS - Geridas\": só os "
                                              "não enviados serão oferecidos.");
    QStringList recipients;
    for (const zubtest::ReceivedMail &m : mail->messages())
        recipients << m.rcptTos.value(0);
    EXPECT_EQ(recipients.size(), 2);
    EXPECT_EQ(recipients.value(1), kGateway);
    const QList<QVariantList> log = mailLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][9].toString(), captions[0]);
    EXPECT_EQ(log[0][1].toString(), recipients[0]);
    // The screen is the user's again, without "Cancelar" and with the run's
    // button, which offers the two companies left.
    EXPECT_EQ(win->findChild<QPushButton *>("bt_cancelar_execucao"), nullptr);
    EXPECT_TRUE(child<QWidget>("bt_gera_lista_dep")->isEnabled());
    EXPECT_TRUE(win->menuBar()->isEnabled());
    EXPECT_TRUE(visible("bt_sol_not_ger"));
    prompts->clear();
    prompts->answers = {mrCancel};
    EXPECT_EQ(request("bt_sol_not_ger"), captions.mid(1));
}

// The answer to the commit of a request's log row is lost after the server
// stored it: the row is looked for (its moment to the second, as the column
// keeps it), found, and the summary says that it is stored; when it cannot be
// looked up, the summary says that it may not be stored and where to look.
// Either way the row is there once and the message counts as sent.
TEST_F(InvoiceRequestsTest, ALogRowWhoseCommitAnswerWasLostIsFoundOrSaidNotKnown)
{
    fixedClock->set(QDateTime(QDate(2020, 12, 17), QTime(9, 30, 0, 600)));
    const struct {
        const char *what;
        zubtest::LostCommit::Plan plan;
        QString note;
    } cases[] = {
        {"found",
         {"insert into cont_mail_notas", true},
         storedAfterLossMessage("o log de envio de e-mail para " + kGroupName + " está gravado")},
        {"not known",
         {"insert into cont_mail_notas", true, false, "select 1 from cont_mail_notas"},
         "O log de envio de e-mail para " + kGroupName +
             " pode não ter sido gravado: a conexão com o banco de dados foi perdida ao confirmar a gravação e os "
             "dados não puderam ser lidos de novo: não se sabe se ela foi feita. Busque o mês de hoje em \"Notas "
             "solicitadas por e-mail\" e confira se o envio aparece.\nLost connection to server during query"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dbs->exec(dbs->clientDb(), "delete from cont_mail_notas");
        runList();
        prompts->answers = {mrYes};
        {
            zubtest::LostCommit lost(c.plan);
            request("bt_sol_not_ger");
            EXPECT_EQ(lost.lost(), 1);
        }
        const QList<QVariantList> log = mailLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0][6].toDateTime(), QDateTime(QDate(2020, 12, 17), QTime(9, 30)));
        EXPECT_EQ(prompts->messages.value(1),
                  "Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha.\n" + c.note);
    }
}

// The payer's server takes each message and never answers. Each send comes
// back at its limit; the window ticks on and answers all along: the gauge
// names the company being sent, "Cancelar" is live, and closing the window is
// refused until the run ends. Nothing is logged as sent, and the summary says
// that the server may have taken the messages.
TEST_F(InvoiceRequestsTest, AServerThatNeverAnswersHoldsNeitherTheWindowNorTheLog)
{
    zubtest::SmtpServer hung(mail->password(), zubtest::SmtpServer::Behaviour::HangsAfterData);
    settings().mailPort = hung.port();
    settings().mailCaFile = hung.caFile();
    constexpr int kLimitMs = 1000;
    zubtest::QuickMailLimit quick(kLimitMs);
    runList();

    std::optional<zubtest::TickWatch> ticks;
    qint64 largestGap = -1, allowedGap = -1, took = -1;
    QString gauge, gaugeTip;
    bool live = false, closeRefused = false;
    // While the first message waits for the server's answer.
    const zubtest::OnFirstMessage whileSending(hung, [&] {
        gauge = child<QProgressBar>("pg1")->text();
        gaugeTip = child<QProgressBar>("pg1")->toolTip();
        live = heldForSending() && child<QPushButton>("bt_cancelar_execucao")->isEnabled();
        closeRefused = !win->close() && win->isVisible();
    });
    prompts->onLongRunStep = [&](const QString &, int position, int maximum) {
        if (position == 0)
            ticks.emplace();
        if (position == maximum && ticks) {
            largestGap = ticks->largestGapMs();
            allowedGap = ticks->allowedGapMs();
            took = ticks->elapsedMs();
        }
    };
    prompts->answers = {mrYes};
    request("bt_sol_not_ger");
    prompts->onLongRunStep = nullptr;

    EXPECT_TRUE(gauge.startsWith("1/1 " + kGroupName.left(10))) << gauge.toStdString();
    EXPECT_EQ(gaugeTip, kGroupName);
    EXPECT_TRUE(live);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(prompts->messages.value(1), "Aguarde o fim do trabalho em andamento para fechar o programa; ele pode "
                                          "ser interrompido com \"Cancelar\".")
        << prompts->messages.join('\n').toStdString();
    // The request and its notice, each at its limit.
    EXPECT_LE(largestGap, allowedGap);
    EXPECT_GE(took, 2 * kLimitMs - 200);
    EXPECT_LT(took, 2 * kLimitMs + 2000);

    EXPECT_EQ(hung.messages().size(), 2);
    EXPECT_TRUE(mailLog().isEmpty());
    const QString summary = prompts->messages.value(2);
    EXPECT_TRUE(summary.startsWith("Envio encerrado: 0 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha, 1 sem "
                                   "resposta do servidor.\nSem resposta do servidor:\n" +
                                   kGroupName + ": não se sabe se o servidor aceitou a mensagem"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("Não conseguiu enviar o sms de aviso de pedido de nota para a " + kGroupName +
                                 ": não se sabe se o servidor aceitou a mensagem"))
        << summary.toStdString();
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->menuBar()->isEnabled());
}

// The program started with settings that name no mail server and no
// text-message gateway; a mail server started afterwards writes its own into
// the settings file. The next run delivers, without reopening the program.
TEST_F(InvoiceRequestsTest, AMailServerWrittenIntoTheSettingsLaterIsUsedAtTheNextRun)
{
    const zubtest::SettingsFile ini;
    ini.write("[Files]\nWorkFolder=" + ini.folder("trabalho").toUtf8() + "\n");

    runList();
    prompts->answers = {mrYes};
    request("bt_sol_not_ger");
    QString summary = prompts->messages.value(1);
    EXPECT_TRUE(summary.startsWith("Envio encerrado: 0 e-mail(s) enviado(s), 0 não enviado(s), 1 com falha."))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("na porta 465")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Sms/Gateway")) << summary.toStdString();
    EXPECT_TRUE(mail->messages().isEmpty());

    ini.write("[Files]\nWorkFolder=" + ini.folder("trabalho").toUtf8() + "\n[Mail]\nPort=" + QByteArray::number(mail->port()) +
          "\nCaFile=" + mail->caFile().toUtf8() + "\n[Sms]\nGateway=" + kGateway.toUtf8() + "\n");
    runList();
    prompts->answers = {mrYes};
    request("bt_sol_not_ger");
    summary = prompts->messages.value(1);
    EXPECT_EQ(summary, "Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha.");
    QStringList recipients;
    for (const zubtest::ReceivedMail &m : mail->messages())
        recipients << m.rcptTos.join(u',');
    EXPECT_EQ(recipients, (QStringList{kAdmGroup + "," + kCopyGroup, kGateway}));
    EXPECT_EQ(mailLog().size(), 1);
}

// A company's addresses are checked before its request goes: an administrator
// address that is no e-mail address is named and the company skipped (its
// notice still goes); a bad copy address is named and left out, the request
// goes to the administrator and is logged with the addresses it went to.
TEST_F(InvoiceRequestsTest, AddressesThatAreNoAddressAreNamedAndNeverCut)
{
    addCompany(611, "OUTRA EMPRESA DO GRUPO LTDA", "a@b%c@d", 603, "CARLA OUTRA TESTE");
    dbs->exec(dbs->clientDb(), "update prestador set email_copia=? where id_prest=?",
              {kCopyGroup + ", copia@@grupo", kGroup});
    runList();
    prompts->answers = {mrYes};
    request("bt_sol_not_ger");

    QStringList recipients;
    for (const zubtest::ReceivedMail &m : mail->messages())
        recipients << m.rcptTos.join(u',');
    // In list order: the company with the bad address gets its notice alone.
    EXPECT_EQ(recipients, (QStringList{kAdmGroup + "," + kCopyGroup, kGateway, kGateway}));
    const QString summary = prompts->messages.value(1);
    EXPECT_TRUE(summary.startsWith("Envio encerrado: 1 e-mail(s) enviado(s), 1 não enviado(s), 0 com falha.\nNão "
                                   "enviados:\nOUTRA EMPRESA DO GRUPO LTDA: e-mail de administrador inválido: a@b%c@d"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(kGroupName + ": endereço(s) de e-mail inválido(s), não usado(s): copia@@grupo"))
        << summary.toStdString();
    const QList<QVariantList> log = mailLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].mid(1, 2), (QVariantList{kAdmGroup, kCopyGroup}));
}

} // namespace
