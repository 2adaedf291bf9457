// Mail against a local server with implicit TLS and a required login: what a
// sent message carries (read back by another parser than ours), every way a
// send must fail and say why, and the text-message notice.
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "core/kit/longrun.h"
#include "core/shell/mail.h"
#include "support/httpserver.h"
#include "support/qtprint.h"
#include "support/scripted.h"
#include "support/settingsfile.h"
#include "support/smtpserver.h"
#include "support/ticks.h"

using namespace zubtest;

namespace {

const QString kSender = QStringLiteral("remetente@firma.test");

class MailTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new SmtpServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        saved = zub::settings();
        zub::settings().mailPort = server->port();
        zub::settings().mailCaFile = server->caFile();
        server->clear();
    }
    void TearDown() override { zub::settings() = saved; }

    // A send from the sender's account on the test server.
    static bool send(const QString &subject, const QString &to, const QString &cc, const QString &attachment,
                     const QString &name, const QStringList &body, QString *reason)
    {
        zub::MailResult r;
        const bool sent = zub::EnviarEmail(subject, to, cc, attachment, kSender, server->host(), server->password(),
                                           name, body, &r);
        *reason = r.error;
        return sent;
    }

    // A send to ana from the sender's account on `to`, timed, with the window's
    // thread watched meanwhile.
    struct TimedSend {
        zub::MailResult r;
        qint64 tookMs = 0;
        qint64 largestGapMs = 0;
        qint64 allowedGapMs = 0;
    };
    static TimedSend sendTo(const SmtpServer &to)
    {
        zub::settings().mailPort = to.port();
        zub::settings().mailCaFile = to.caFile();
        TickWatch ticks;
        TimedSend out;
        zub::EnviarEmail("Nota", "ana@clinica.test", QString(), QString(), kSender, to.host(), to.password(), "Firma",
                         {"<p>oi</p>"}, &out.r);
        out.tookMs = ticks.elapsedMs();
        out.largestGapMs = ticks.largestGapMs();
        out.allowedGapMs = ticks.allowedGapMs();
        return out;
    }

    static SmtpServer *server;
    zub::AppSettings saved;
};

SmtpServer *MailTest::server = nullptr;

// The header block of a raw message.
QByteArray headerBlock(const QByteArray &raw) { return raw.left(raw.indexOf("\r\n\r\n")); }

TEST_F(MailTest, SentMessageCarriesItsHeadersHtmlBodyAndAttachment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Relatório São José.pdf"));
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 3000; ++i)
        pdf.append(char(i % 256)); // every byte value, NUL and CR LF included
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();

    const QString subject = QStringLiteral("Solicitação de nota fiscal de março – Clínica");
    // A line of one dot would end the data of a message sent without care.
    const QStringList body{QStringLiteral("<p>Prezado(a), segue o relatório de março.</p>"), QStringLiteral("."),
                           QStringLiteral("<b>Att.</b> ") + QString(300, u'x')};
    QString reason = "x";
    ASSERT_TRUE(send(subject, QStringLiteral("Ana Souza <ana@clinica.test>, beto@clinica.test"),
                     QStringLiteral("copia@clinica.test"), path, QStringLiteral("Clínica São Lucas Ltda"), body,
                     &reason))
        << reason.toStdString();
    EXPECT_TRUE(reason.isEmpty());

    const QList<ReceivedMail> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    const ReceivedMail &m = got.first();
    EXPECT_EQ(m.login, kSender);
    EXPECT_EQ(m.mailFrom, kSender);
    EXPECT_EQ(m.rcptTos, QStringList({"ana@clinica.test", "beto@clinica.test", "copia@clinica.test"}));

    const QString from = QStringLiteral("Clínica São Lucas Ltda <remetente@firma.test>");
    EXPECT_EQ(m.header("Subject"), subject);
    EXPECT_EQ(m.header("From"), from);
    EXPECT_EQ(m.header("Reply-To"), kSender);
    EXPECT_EQ(m.header("To"), QStringLiteral("Ana Souza <ana@clinica.test>, beto@clinica.test"));
    EXPECT_EQ(m.header("Cc"), QStringLiteral("copia@clinica.test"));
    // A long header is folded; unfolded, the receipt address is the From entry.
    EXPECT_EQ(m.header("Disposition-Notification-To").simplified(), from);
    EXPECT_EQ(m.header("X-Priority"), "1");
    EXPECT_EQ(m.header("Importance"), "high");
    EXPECT_FALSE(m.header("Date").isEmpty());
    EXPECT_FALSE(m.header("Message-ID").isEmpty());
    EXPECT_TRUE(m.header("Bcc").isEmpty());
    // Accents in headers travel encoded: the header block is plain ASCII.
    for (const char c : headerBlock(m.raw))
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << headerBlock(m.raw).toStdString();

    EXPECT_EQ(m.htmlCharset, "utf-8");
    EXPECT_EQ(m.html.split(QRegularExpression("\r?\n")), body + QStringList{QString()});

    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].fileName, QStringLiteral("Relatório São José.pdf"));
    EXPECT_EQ(m.attachments[0].contentType, "application/pdf");
    EXPECT_EQ(m.attachments[0].data, pdf);
}

// Values come from the companies register: a line break in one must not add a
// header (a hidden copy) or a recipient.
TEST_F(MailTest, LineBreaksInHeaderValuesStartNoHeaderOfTheirOwn)
{
    QString reason;
    ASSERT_TRUE(send(QStringLiteral("Nota\r\nBcc: intruso@fora.test"), QStringLiteral("ana@clinica.test\r\n"),
                     QString(), QString(), QStringLiteral("Clínica\nX-Injetado: sim"), {QStringLiteral("<p>oi</p>")},
                     &reason))
        << reason.toStdString();
    const QList<ReceivedMail> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].rcptTos, QStringList{"ana@clinica.test"});
    EXPECT_TRUE(got[0].header("Bcc").isEmpty());
    EXPECT_TRUE(got[0].header("X-Injetado").isEmpty());
    EXPECT_EQ(got[0].header("Subject"), QStringLiteral("Nota  Bcc: intruso@fora.test"));
}

TEST_F(MailTest, AnAttachmentWhoseFileDoesNotExistIsLeftOut)
{
    QString reason;
    ASSERT_TRUE(send("Relatório", "ana@clinica.test", QString(), QDir::temp().filePath("nao-existe-zub.pdf"), "Firma",
                     {"<p>oi</p>"}, &reason))
        << reason.toStdString();
    const QList<ReceivedMail> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].attachments.isEmpty());
    EXPECT_EQ(got[0].contentType, "text/html");
}

// A reason as the user reads it: in Portuguese, the mail library's text and the
// server's answer only as the details in parentheses after it.
QString withoutDetails(const QString &reason)
{
    static const QRegularExpression details(QStringLiteral(" \\((detalhe técnico|resposta do servidor): [^)]*\\)"));
    return QString(reason).remove(details);
}
bool hasEnglish(const QString &text)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(Failed|Could|Couldn't|Timeout|reached|server|connect|error|refused|SSL|certificate|"
                       "Login|denied|Recipient|rejected|Authentication)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return english.match(text).hasMatch();
}

// Every way a send fails returns false with a reason the user can act on, told
// in Portuguese (the library's and the server's texts only as details), and
// the server keeps no message.
TEST_F(MailTest, EveryFailureReturnsFalseWithItsReason)
{
    struct Case {
        const char *name;
        std::function<void(QString &to, QString &host, QString &password)> setUp;
        QStringList reasonHas;
    };
    const int downPort = QUrl(downUrl()).port();
    const Case cases[] = {
        {"wrong password", [](QString &, QString &, QString &password) { password = "errada"; },
         {"senha", "535"}},
        {"refused recipient", [](QString &to, QString &, QString &) { to += ", recusado@clinica.test"; },
         {"550", "recusado@clinica.test"}},
        {"server down", [&](QString &, QString &, QString &) { zub::settings().mailPort = downPort; },
         {"conectar", QString::number(downPort)}},
        {"certificate not trusted", [](QString &, QString &, QString &) { zub::settings().mailCaFile.clear(); },
         {"certificado"}},
        {"certificate for another host", [](QString &, QString &host, QString &) { host = "localhost"; },
         {"certificado"}},
        {"server name that is no host name", [](QString &, QString &host, QString &) { host = "127.0.0.1/x?y"; },
         {"servidor", "inválido"}},
        {"recipient that is no address", [](QString &to, QString &, QString &) { to = "fulano sem arroba"; },
         {"inválido", "fulano"}},
        {"no recipient", [](QString &to, QString &, QString &) { to.clear(); }, {"nenhum destinatário"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zub::settings().mailPort = server->port();
        zub::settings().mailCaFile = server->caFile();
        QString to = "ana@clinica.test", host = server->host(), password = server->password();
        c.setUp(to, host, password);
        zub::MailResult r;
        EXPECT_FALSE(zub::EnviarEmail("Nota", to, QString(), QString(), kSender, host, password, "Firma",
                                      {"<p>oi</p>"}, &r));
        EXPECT_FALSE(r.uncertain);
        const QString reason = r.error;
        for (const QString &part : c.reasonHas)
            EXPECT_TRUE(reason.contains(part)) << reason.toStdString();
        EXPECT_FALSE(hasEnglish(withoutDetails(reason))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(server->password())) << "the password is never part of a message";
    }
    EXPECT_TRUE(server->messages().isEmpty());
}

// Every entry of a recipient list is checked before anything is sent: one that
// is no e-mail address is named and left out, the message goes to the others,
// and no address is cut to make it fit ("a@b%c@d" once went to "a@b%c").
TEST_F(MailTest, EntriesThatAreNoAddressAreNamedAndLeftOutAndNoneIsCut)
{
    const struct {
        QString entry;
        QString address; // where it goes (its ASCII form); empty: left out
        QString named;   // how it is named when left out
    } cases[] = {
        {"ana@clinica.test", "ana@clinica.test", ""},
        {"Ana Souza <ana.souza@clinica.test>", "ana.souza@clinica.test", ""},
        {"\"Souza, Ana\" <souza.ana@clinica.test>", "souza.ana@clinica.test", ""},
        {"o'neil+notas%fin@sub-dominio.clinica.com.br", "o'neil+notas%fin@sub-dominio.clinica.com.br", ""},
        {QStringLiteral("beto@clínica.com.br"), "beto@xn--clnica-4va.com.br", ""},
        {"a@b%c@d", "", "a@b%c@d"},
        {"a@b%c", "", "a@b%c"},
        {"fulano sem arroba", "", "fulano sem arroba"},
        {"ana@", "", "ana@"},
        {"@clinica.test", "", "@clinica.test"},
        {"ana@clinica", "", "ana@clinica"},
        {"ana @clinica.test", "", "ana @clinica.test"},
        {"ana@clinica..test", "", "ana@clinica..test"},
        {"ana@-clinica.test", "", "ana@-clinica.test"},
        {"ana\t@clinica.test", "", "ana @clinica.test"},
        {"ana@clinica.test\x07", "", "ana@clinica.test "},
        // A control character anywhere, in the name too, makes no address.
        {"Ana\nSouza <ana.souza@clinica.test>", "", "Ana Souza <ana.souza@clinica.test>"},
        {"\"Ana\r\nBcc: intruso@fora.test\" <ana@clinica.test>", "", "\"Ana  Bcc: intruso@fora.test\" <ana@clinica.test>"},
        {QStringLiteral("Ana\u2028Souza <ana@clinica.test>"), "", "Ana Souza <ana@clinica.test>"},
        {QStringLiteral("Ana\u0085 <ana@clinica.test>"), "", "Ana  <ana@clinica.test>"},
        {QStringLiteral("joão@clinica.test"), "", QStringLiteral("joão@clinica.test")},
        {"Ana <ana@clinica.test", "", "Ana <ana@clinica.test"},
        {"<a@b%c@d>", "", "<a@b%c@d>"},
    };
    QStringList entries, goesTo, named;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const zub::CheckedRecipients checked = zub::checkRecipients(c.entry);
        EXPECT_EQ(checked.good.size(), c.address.isEmpty() ? 0 : 1);
        EXPECT_EQ(checked.bad, c.named.isEmpty() ? QStringList() : QStringList{c.named});
        entries << c.entry;
        if (!c.address.isEmpty())
            goesTo << c.address;
        else
            named << c.named;
    }

    // All in one list, with an empty entry: the message goes to the good ones
    // alone and names the others.
    zub::MailResult r;
    ASSERT_TRUE(zub::EnviarEmail("Nota", entries.join(", ") + ", ", QString(), QString(), kSender, server->host(),
                                 server->password(), "Firma", {"<p>oi</p>"}, &r))
        << r.error.toStdString();
    EXPECT_EQ(r.skipped, named);
    const QList<ReceivedMail> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].rcptTos, goesTo);
    EXPECT_EQ(zub::recipientsSentTo("ana@clinica.test, a@b%c@d", r), "ana@clinica.test");
    EXPECT_TRUE(zub::skippedAddressesText(r.skipped).contains("a@b%c@d"));

    // Nothing left to send to: nothing is sent, and the entries are named.
    server->clear();
    EXPECT_FALSE(zub::EnviarEmail("Nota", "a@b%c@d", "ana@", QString(), kSender, server->host(), server->password(),
                                  "Firma", {"<p>oi</p>"}, &r));
    EXPECT_TRUE(r.error.contains("a@b%c@d") && r.error.contains("ana@")) << r.error.toStdString();
    EXPECT_TRUE(server->messages().isEmpty());
}

// A server that takes the message and never answers, and one that never
// greets: the send comes back within its limit with its reason, and the
// window's thread keeps ticking every 100 ms all along. Only the message the
// server got whole is of unknown fate.
TEST_F(MailTest, AServerThatNeverAnswersHoldsNeitherTheWindowNorTheSendPastItsLimit)
{
    constexpr int kLimitMs = 2000;
    const struct {
        const char *name;
        SmtpServer::Behaviour behaviour;
        bool uncertain;
        QString reasonHas;
    } cases[] = {
        {"hangs after the message", SmtpServer::Behaviour::HangsAfterData, true,
         "não se sabe se o servidor aceitou a mensagem"},
        {"never greets", SmtpServer::Behaviour::NeverGreets, false, "não respondeu em 2 s"},
    };
    QuickMailLimit quick(kLimitMs);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpServer hung(c.behaviour);
        const TimedSend send = sendTo(hung);
        EXPECT_GE(send.tookMs, kLimitMs - 100);
        EXPECT_LT(send.tookMs, kLimitMs + 1500);
        EXPECT_LE(send.largestGapMs, send.allowedGapMs);
        EXPECT_FALSE(send.r.sent);
        EXPECT_EQ(send.r.uncertain, c.uncertain);
        EXPECT_FALSE(send.r.interrupted);
        EXPECT_TRUE(send.r.error.contains(c.reasonHas)) << send.r.error.toStdString();
        EXPECT_FALSE(hasEnglish(withoutDetails(send.r.error))) << send.r.error.toStdString();
        // The message that is of unknown fate did reach the server.
        EXPECT_EQ(hung.messages().size(), c.uncertain ? 1 : 0);
    }
}

// The limit in force: a send is given up 30 s after it began, and the window
// ticks on all that time.
TEST_F(MailTest, OneSendIsGivenUpAfterThirtySeconds)
{
    SmtpServer hung(SmtpServer::Behaviour::HangsAfterData);
    const TimedSend send = sendTo(hung);
    EXPECT_GE(send.tookMs, 29900);
    EXPECT_LT(send.tookMs, 32000);
    EXPECT_LE(send.largestGapMs, send.allowedGapMs);
    EXPECT_TRUE(send.r.uncertain);
}

// The program quits (the session ends) while a message waits for a server that
// never answers: the transfer is abandoned at once, and the result says so and
// that the server may have taken the message.
TEST_F(MailTest, QuittingAbandonsASendAtOnce)
{
    SmtpServer hung(SmtpServer::Behaviour::HangsAfterData);
    const OnFirstMessage quit(hung, [] { QCoreApplication::exit(0); });
    const TimedSend send = sendTo(hung);
    // The next run of the application's loop starts afresh.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_TRUE(quit.done());
    EXPECT_LT(send.tookMs, 5000);
    EXPECT_FALSE(send.r.sent);
    EXPECT_TRUE(send.r.interrupted);
    EXPECT_TRUE(send.r.uncertain);
    EXPECT_TRUE(send.r.error.startsWith("não se sabe se o servidor aceitou a mensagem: envio interrompido"))
        << send.r.error.toStdString();
}

// "Cancelar" of the run that sends, clicked while a message waits for a server
// that never answers: the transfer is abandoned at once, the message told as of
// unknown fate (the server got it whole); a send asked for afterwards, while
// the run still lives, goes nowhere.
TEST_F(MailTest, CancelarAbandonsTheSendUnderWayAtOnceAndSendsNoMore)
{
    SmtpServer hung(SmtpServer::Behaviour::HangsAfterData);
    QWidget page;
    auto *row = new QHBoxLayout(&page);
    auto *gauge = new QProgressBar;
    row->addWidget(gauge);
    page.show();
    zub::LongRunScope scope({&page, gauge, nullptr}, {}, zub::LongRunScope::Cancel::Offered);
    QElapsedTimer sinceClick;
    const OnFirstMessage cancel(hung, [&] {
        sinceClick.start();
        QTest::mouseClick(page.findChild<QPushButton *>("bt_cancelar_execucao"), Qt::LeftButton);
    });
    const TimedSend send = sendTo(hung);

    ASSERT_TRUE(cancel.done());
    EXPECT_LT(sinceClick.elapsed(), 1000);
    EXPECT_LE(send.largestGapMs, send.allowedGapMs);
    EXPECT_FALSE(send.r.sent);
    EXPECT_TRUE(send.r.cancelled);
    EXPECT_FALSE(send.r.interrupted);
    EXPECT_TRUE(send.r.uncertain);
    EXPECT_EQ(send.r.error, "não se sabe se o servidor aceitou a mensagem: envio cancelado");

    hung.clear();
    const TimedSend after = sendTo(*server);
    EXPECT_TRUE(after.r.cancelled);
    EXPECT_FALSE(after.r.uncertain);
    EXPECT_EQ(after.r.error, "envio cancelado");
    EXPECT_TRUE(server->messages().isEmpty());
}

// The settings file as the program names it at start: written anew while the
// program runs (a mail server started later), it counts at the next send, as
// does a new work folder at its next use.
TEST_F(MailTest, SettingsWrittenWhileTheProgramRunsCountAtTheNextUse)
{
    const SettingsFile ini;
    ini.write("[Files]\nWorkFolder=" + ini.folder("antes").toUtf8() + "\n");

    zub::MailResult r;
    EXPECT_FALSE(zub::EnviarEmail_xrbn("Extrato", "medico@clinica.test", QString(), QString(), "extrato@xrbn.test",
                                       {"<p>Extrato</p>"}, &r));
    EXPECT_TRUE(r.error.contains("Mail/XrbnServer")) << r.error.toStdString();
    EXPECT_FALSE(zub::sendTextMessageNotice("11987654321", "", "aviso", kSender, server->host(), server->password(),
                                            "Firma", &r));
    EXPECT_TRUE(r.error.contains("Sms/Gateway")) << r.error.toStdString();
    EXPECT_EQ(zub::settings().workPath(), ini.folder("antes"));

    ini.write("[Files]\nWorkFolder=" + ini.folder("depois").toUtf8() + "\n[Mail]\nPort=" +
          QByteArray::number(server->port()) + "\nCaFile=" + server->caFile().toUtf8() +
          "\nXrbnServer=127.0.0.1\nXrbnPassword=\"" + server->password().toUtf8() +
          "\"\n[Sms]\nGateway=sms@gateway.test\n");
    EXPECT_TRUE(zub::EnviarEmail_xrbn("Extrato", "medico@clinica.test", QString(), QString(), "extrato@xrbn.test",
                                      {"<p>Extrato</p>"}, &r))
        << r.error.toStdString();
    EXPECT_TRUE(zub::sendTextMessageNotice("11987654321", "", "aviso", kSender, server->host(), server->password(),
                                           "Firma", &r))
        << r.error.toStdString();
    EXPECT_EQ(server->messages().size(), 2);
    EXPECT_EQ(zub::settings().workPath(), ini.folder("depois"));
}

// A loop over many companies with a wrong account shows one box at its end, not
// one per company.
TEST_F(MailTest, ALoopShowsItsFailuresOnceAtItsEnd)
{
    ScriptedPrompts scripted;
    zub::MailFailures failures;
    for (const QString company : {"Clínica Alfa", "Clínica Beta"}) {
        zub::MailResult r;
        if (!zub::EnviarEmail("Nota", "ana@clinica.test", QString(), QString(), kSender, server->host(), "errada",
                              "Firma", {"<p>oi</p>"}, &r))
            failures.add(company, r.error);
    }
    EXPECT_TRUE(scripted.messages.isEmpty());
    failures.show();
    ASSERT_EQ(scripted.messages.size(), 1);
    const QStringList lines = scripted.messages[0].split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Erro ao tentar enviar:");
    EXPECT_TRUE(lines[1].startsWith("Clínica Alfa: ") && lines[1].contains("535")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Clínica Beta: ")) << lines[2].toStdString();

    zub::MailFailures none;
    none.show();
    EXPECT_EQ(scripted.messages.size(), 1);
}

TEST_F(MailTest, ConsultancySendsFromItsAccountOfTheSettings)
{
    zub::settings().xrbnServer = server->host();
    zub::settings().xrbnPassword = server->password();
    zub::MailResult r;
    ASSERT_TRUE(zub::EnviarEmail_xrbn("Extrato", "medico@clinica.test", QString(), QString(), "extrato@xrbn.test",
                                      {"<p>Extrato</p>"}, &r))
        << r.error.toStdString();
    const QList<ReceivedMail> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].login, "extrato@xrbn.test");
    EXPECT_EQ(got[0].header("From"), "XRBN Consultoria <extrato@xrbn.test>");

    // No account in the settings: nothing is tried, and the reason names the settings.
    zub::settings().xrbnPassword.clear();
    EXPECT_FALSE(zub::EnviarEmail_xrbn("Extrato", "medico@clinica.test", QString(), QString(), "extrato@xrbn.test",
                                       {"<p>Extrato</p>"}, &r));
    EXPECT_TRUE(r.error.contains("Mail/XrbnPassword")) << r.error.toStdString();
    EXPECT_EQ(server->messages().size(), 1);
}

TEST_F(MailTest, TextMessageNoticeGoesToTheGatewayWithThePhonesAsSubjectAndNoAccents)
{
    zub::settings().smsGateway = "sms@gateway.test";
    zub::MailResult r;
    ASSERT_TRUE(zub::sendTextMessageNotice("11987654321", "", QStringLiteral("A Clínica São Lucas encaminhou mail "
                                                                           "solicitando nota de serviços - Açaí"),
                                           kSender, server->host(), server->password(), "Clínica São Lucas", &r))
        << r.error.toStdString();
    const QList<ReceivedMail> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].rcptTos, QStringList{"sms@gateway.test"});
    EXPECT_EQ(got[0].header("Subject"), "+5511987654321,+55");
    EXPECT_EQ(got[0].html.trimmed(), "A Clinica Sao Lucas encaminhou mail solicitando nota de servicos - Acai");

    EXPECT_EQ(zub::textMessageSubject("11987654321", "21912345678"), "+5511987654321,+5521912345678");
    EXPECT_EQ(zub::textMessageSubject("", ""), "+55,+55");

    // No gateway in the settings: nothing is sent, and the reason names the setting.
    zub::settings().smsGateway.clear();
    EXPECT_FALSE(zub::sendTextMessageNotice("11987654321", "", "aviso", kSender, server->host(), server->password(),
                                            "Firma", &r));
    EXPECT_TRUE(r.error.contains("Sms/Gateway")) << r.error.toStdString();
    EXPECT_EQ(server->messages().size(), 1);
}

} // namespace
