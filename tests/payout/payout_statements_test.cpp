// Payout statements: the three shares of the invoice value (the worked example
// and cases of our own), and the run through the deposit screen against a
// local mail server: partners only, the consultancy's mailbox by payer, the
// exact statement, what is left out and why, and a run stopped or with
// nothing ticked.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "core/base/settings.h"
#include "core/kit/dbgrid.h"
#include "payout/outputs_fixture.h"
#include "payout/payout_statements.h"
#include "payout/u_m_relatorio.h"

using namespace zub;
using namespace depfix;
using namespace outfix;
namespace ui = zubtest::ui;

namespace {

// Builds a statement row with only the invoice value, the withholding percentage and the deposit
// set, all as text with comma thousands separators. Every other field keeps its default.
StatementRow row(const QString &nota, const QString &rate, const QString &deposit)
{
    StatementRow r;
    r.nota = nota;
    r.p_prest_ret = rate;
    r.deposito = deposit;
    return r;
}

TEST(StatementSharesTest, SharesOfTheInvoiceValueOrNone)
{
    const struct {
        const char *name;
        StatementRow row;
        QStringList shares; // withheld, taxes, cost; empty: no statement
    } cases[] = {
        // The worked example: 1000 - 61.50 - 71.80 - 800 = 66.70.
        {"worked example", row("1,000.00", "6.15", "800.00"), {"6.15", "7.18", "6.67"}},
        {"nothing withheld, nothing left", row("2,500.00", "0", "2,320.50"), {"0.00", "7.18", "0.00"}},
        {"deposit above the rest", row("1,234,567.89", "6.15", "1,200,000.00"), {"6.15", "7.18", "-10.53"}},
        {"zero invoice", row("0.00", "6.15", "0.00"), {}},
        {"empty invoice", row("", "6.15", "10.00"), {}},
        {"unreadable invoice", row("mil", "6.15", "800.00"), {}},
        {"empty percentage", row("1,000.00", "", "800.00"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A zero, empty or unreadable invoice value, or an empty withholding percentage, gives an
        // empty optional in the cases below.
        const std::optional<StatementShares> s = statementShares(c.row);
        if (c.shares.isEmpty()) {
            EXPECT_FALSE(s.has_value());
            continue;
        }
        ASSERT_TRUE(s.has_value());
        // The payer name and the month are not checked here. Only the three share lines are
        // compared, each with two decimals.
        const QStringList body = statementBody(c.row, *s, "PAGADOR", QDate(2020, 11, 1));
        EXPECT_EQ(body.value(9), "<h4>Retençöes obrigatórias na nota ( PIS/COFINS/CSSLL/IR ): " + c.shares[0] + " %  <BR>");
        EXPECT_EQ(body.value(10), "<h4>Impostos ( CSSLL/IR trimestrais e ISSQN ): " + c.shares[1] + " %  <BR>");
        EXPECT_EQ(body.value(11), "<h4>Custo administrativo(*) : " + c.shares[2] + " %  <BR><BR><BR>");
        // With the deposit's share they make the whole invoice.
        const double deposit = QString(c.row.deposito).remove(u',').toDouble() /
                               QString(c.row.nota).remove(u',').toDouble() * 100;
        // The deposit's percentage is rebuilt from its text without commas. The four shares sum to
        // 100, so the cost is whatever remains. In the third case the deposit is 97.20 % of
        // 1,234,567.89, which leaves 100 - 6.15 - 7.18 - 97.20 = -10.53.
        EXPECT_NEAR(s->withheld + s->taxes + s->cost + deposit, 100.0, 1e-9);
    }
}

TEST(StatementMailboxTest, PayerSevenSevenOneHasTheSecondMailbox)
{
    // The mailboxes are set here so that the expected addresses do not depend on the settings left
    // by other tests.
    settings().xrbnMailbox1 = "um@xrbn.test";
    settings().xrbnMailbox2 = "dois@xrbn.test";
    StatementRow r;
    // "7710" and the empty payer both get the first mailbox. Only the whole value "771" selects
    // the second, not a prefix of it.
    for (const auto &[payer, mailbox] : {std::pair<QString, QString>{"771", "dois@xrbn.test"},
                                         {"630", "um@xrbn.test"},
                                         {"7710", "um@xrbn.test"},
                                         {"", "um@xrbn.test"}}) {
        r.id_prestador_pagador = payer;
        EXPECT_EQ(statementMailbox(r), mailbox) << payer.toStdString();
    }
}

// Runs on the fixture's deposit screen, mail server and scripted prompts.
class PayoutStatementsTest : public OutputsTest {};

// Partners only, from the first mailbox, each statement exactly as it goes out;
// one access-log row; the button hides and the list stays whole.
TEST_F(PayoutStatementsTest, EachTickedPartnerReceivesHisStatement)
{
    // Uses the defaults: work date 10/11/2020, place A, the fixture's payer and no request date.
    runList();
    // Counted before the send, so exactly one new access-log row can be checked afterwards.
    const int logged = accessLog(dbs->clientDb()).size();
    // The one scripted answer confirms the question before sending.
    prompts->answers = {mrYes};
    const QStringList captions =
        sendStatements([](Tf_relatorio *d) { EXPECT_EQ(d->windowTitle(), "Relatório para :"); });
    // Only the partner is offered, captioned with his name and the deposit. The non-partner's row
    // of the list is not offered.
    EXPECT_EQ(captions, QStringList{kPartnerName + " - 857.00"});
    EXPECT_EQ(prompts->shown,
              (QStringList{"message: Será(ão) enviado(s) relatorio(s) para : \n" + kPartnerName + " - 857.00\n",
                           "question: Tem certeza de eviar os e-mail(s) de relatorio para os profissionais ?",
                           "message: Envio encerrado: 1 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha."}));
    // The gauge shows 0/1 before the mail and 1/1 after it.
    EXPECT_EQ(prompts->longRunSteps.filter("Enviando"),
              (QStringList{"Enviando :1 e-mail(s) de relatório..  0/1", "Enviando :1 e-mail(s) de relatório..  1/1"}));
    const QList<QStringList> log = accessLog(dbs->clientDb());
    ASSERT_EQ(log.size(), logged + 1);
    EXPECT_EQ(log.last(), (QStringList{"admin", "Enviar relatorio p/ médico - Geridas", kPayerName + "  " + kPlaceA}));

    const QList<zubtest::ReceivedMail> got = mail->messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].login, kMailbox1);
    EXPECT_EQ(got[0].header("From"), "XRBN Consultoria <" + kMailbox1 + ">");
    EXPECT_EQ(got[0].rcptTos, QStringList{"paulo@example.com"});
    EXPECT_EQ(got[0].header("Subject"), "XRBN - Repasse de trabalhos no mês de 11/2020 - " + kPlaceA + " em: Campinas");
    // The received body is split into lines, so CRLF line endings are turned into LF first.
    QString html = got[0].html;
    html.replace("\r\n", "\n");
    // Invoice 1,044.00 (the fee line adds nothing), 6.15 % withheld (64.206),
    // 7.18 % of taxes (74.9592), deposit 857.00: 47.8348 of cost, 4.58 %.
    EXPECT_EQ(html.trimmed().split(u'\n'),
              (QStringList{
                  "<h4>A XRBN Consultoria informa : <BR>",
                  "<h4>Demonstrativo de repasse referente a serviços prestados em " + kPlaceA +
                      " trabalhados no mês de 11/2020  <BR>",
                  "<h4>Tomador dos serviços: " + kPayerName + " <br>",
                  "<h4>Empresa prestadora dos serviços: " + kGroupName + " <BR>",
                  "<FONT COLOR=\"red\">",
                  "</FONT><BR><BR>",
                  "Profissional: " + kPartnerName + "<BR><BR>",
                  "Diferenciador: 0<BR><BR>",
                  "Valor total dos serviços na nota: R$ 1,044.00<BR><BR>",
                  "<h4>Retençöes obrigatórias na nota ( PIS/COFINS/CSSLL/IR ): 6.15 %  <BR>",
                  "<h4>Impostos ( CSSLL/IR trimestrais e ISSQN ): 7.18 %  <BR>",
                  "<h4>Custo administrativo(*) : 4.58 %  <BR><BR><BR>",
                  "<h5>(*)Despesas com aluguel,telefone,internet,sistema,funcionarios,escritoriais,deslocamento,"
                  "contabilidade,juridico-contabil<h5>  <BR>",
                  "<h4>Liquido a ser depositado : R$ 857.00<BR></h4>",
                  "<h5>Banco: Bradesco - AG: 1234 - CC: 5678-9<BR></h5>",
              }));
    // Statements write nothing to cont_mail_notas.
    EXPECT_EQ(count("select count(*) from cont_mail_notas"), 0) << "statements leave no mail-log row";
    // With every offered statement sent, the button hides, but the two rows of the list stay.
    EXPECT_FALSE(child<QPushButton>("bt_relatorio")->isVisible());
    EXPECT_EQ(child<DbGrid>("dbg_gera_ret")->model()->rowCount(), 2);
}

// Payer 771 sends from the second mailbox; a partner without an address, one
// whose address is no e-mail address and one whose invoice value is zero are
// named and left out; the others are sent.
TEST_F(PayoutStatementsTest, SecondMailboxForPayerSevenSevenOneAndRowsLeftOut)
{
    const QString db = dbs->clientDb();
    // Payer 771 of the registers.
    const QString payer = dbs->scalar(db, "select r_social from prestador where id_prest=771").toString();
    ASSERT_FALSE(payer.isEmpty());
    // Moves the whole month of November to payer 771, so the list is generated for it.
    dbs->exec(db, "update zubernacolo set id_prestador_pagador='771' where data >= '2020-11-01' and data < "
                  "'2020-12-01'");
    // Three group companies, each with one partner whose work copies the fixture partner's. Only
    // 604 and 605 get an address below, so 603 has none.
    addCompany(611, "OUTRA EMPRESA DO GRUPO LTDA", "", 603, "CARLA SEM EMAIL TESTE");
    addCompany(612, "TERCEIRA EMPRESA DO GRUPO LTDA", "", 604, "DANIEL NOTA ZERO TESTE");
    addCompany(613, "QUARTA EMPRESA DO GRUPO LTDA", "", 605, "ELISA ENDERECO RUIM TESTE");
    dbs->exec(db, "update medicos set email='daniel@example.com' where numero=604");
    // Two "@": never sent to a part of it.
    dbs->exec(db, "update medicos set email='elisa@b%c@d' where numero=605");
    // A zero professional value gives the invoice "0.00", which statementShares rejects.
    dbs->exec(db, "update zubernacolo set v_prof=0 where id_nome=604");
    runList("10/11/2020", QString(), kPlaceA, payer);

    prompts->answers = {mrYes};
    const QStringList captions = sendStatements();
    // Four captions: the fixture's partner plus the three added.
    ASSERT_EQ(captions.size(), 4);
    // The missing-address notice comes after the first message and before the confirmation.
    EXPECT_EQ(prompts->messages.value(1), "Os profissionais abaixo não tem e-mail cadastrado: \nCARLA SEM EMAIL TESTE\n\n"
                                          "Deve ser cadastado o e-mail para envio do relatório.");
    // The summary names the left-out rows in this order: no address, an invalid address, then
    // invalid values.
    EXPECT_EQ(prompts->messages.value(2),
              "Envio encerrado: 1 e-mail(s) enviado(s), 3 não enviado(s), 0 com falha.\nNão enviados:\n"
              "CARLA SEM EMAIL TESTE: sem e-mail cadastrado\n"
              "ELISA ENDERECO RUIM TESTE: e-mail inválido: elisa@b%c@d\n"
              "DANIEL NOTA ZERO TESTE: valor da nota ou percentual de retenção inválido (nota \"0.00\", retenção "
              "\"6.15\")\n"
              "Os não enviados por falta de e-mail válido só poderão ser enviados depois que o e-mail for "
              "cadastrado e a lista for gerada de novo em \"Gerar lista de depositos\".\n"
              "Os não enviados por falta de valores válidos só poderão ser enviados depois que os lançamentos forem "
              "corrigidos e a lista for gerada de novo em \"Gerar lista de depositos\". A lista nova oferece todos "
              "outra vez: desmarque os já enviados.");
    const QList<zubtest::ReceivedMail> got = mail->messages();
    ASSERT_EQ(got.size(), 1);
    // Payer 771 sends through the second mailbox.
    EXPECT_EQ(got[0].login, kMailbox2);
    EXPECT_EQ(got[0].rcptTos, QStringList{"paulo@example.com"});

    // The button stays and offers the three left out, not the one sent.
    EXPECT_TRUE(child<QPushButton>("bt_relatorio")->isVisible());
    prompts->clear();
    // Cancelling this second showing only reads the captions it offered.
    prompts->answers = {mrCancel};
    QStringList left = captions;
    // The captions left after removing the sent partner's must be the three that were left out, in
    // the same order.
    left.removeIf([](const QString &c) { return c.startsWith(kPartnerName); });
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(sendStatements(), left);
}

// Stopped at the question: nothing sent, the button stays, and the next showing
// lists every partner again; nothing ticked: nothing sent, the run ends.
TEST_F(PayoutStatementsTest, CancelAndNothingTicked)
{
    runList();
    // Cancel stops the run at the question.
    prompts->answers = {mrCancel};
    // Unticking every box in the dialog does not change the captions it returns.
    EXPECT_EQ(sendStatements([](Tf_relatorio *d) { ui::click(ui::find<QPushButton>(d, "bt_chbox_false")); }),
              QStringList{kPartnerName + " - 857.00"});
    EXPECT_TRUE(mail->messages().isEmpty());
    // Nothing was sent, so the button stays and the list keeps both rows.
    EXPECT_TRUE(child<QPushButton>("bt_relatorio")->isVisible());
    EXPECT_EQ(child<DbGrid>("dbg_gera_ret")->model()->rowCount(), 2);

    prompts->clear();
    prompts->answers = {mrYes};
    EXPECT_EQ(sendStatements([](Tf_relatorio *d) {
                  // The new showing starts with the partner ticked again.
                  EXPECT_TRUE(d->boxes().value(0)->isChecked());
                  ui::click(ui::find<QPushButton>(d, "bt_chbox_false"));
              }),
              QStringList{kPartnerName + " - 857.00"});
    // With nothing ticked the run still ends with a summary, all three counts zero.
    EXPECT_EQ(prompts->messages.value(1), "Envio encerrado: 0 e-mail(s) enviado(s), 0 não enviado(s), 0 com falha.");
    EXPECT_TRUE(mail->messages().isEmpty());
    // The button hides after this run even though no mail went out.
    EXPECT_FALSE(child<QPushButton>("bt_relatorio")->isVisible());
}

} // namespace
