// The access log: the columns of a row, the public address taken from the
// firm's page, a row without an address when the page cannot be read (the
// local set-up has no web address), the timeout of a slow page, a row
// repeated, read back or said missing; and the HTTP client's certificate checks.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/shell/accesslog.h"
#include "core/shell/http.h"
#include "core/base/session.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"
#include "support/qtprint.h"
#include "support/testcert.h"
#include "support/ticks.h"

using namespace zubtest;

namespace {

const QString kCaption = "Zubernacolo 20.12.17.1";

class AccessLogTest : public DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        fixedClock = std::make_unique<FixedClock>(QDateTime(QDate(2021, 3, 4), QTime(7, 5, 42)));
        zub::setCaptionProvider([] { return kCaption; });
        zub::session() = zub::Session();
        zub::session().user = "maria";
        zub::session().nome = "Maria d'Ávila";
    }
    void TearDown() override
    {
        zub::setCaptionProvider(nullptr);
        zub::session() = zub::Session();
        zub::settings().webAddress.clear();
        fixedClock.reset();
        DmTest::TearDown();
    }
    static int rowCount() { return count("select count(*) from acesso_zub"); }

    std::unique_ptr<FixedClock> fixedClock;
};

TEST_F(AccessLogTest, RowCarriesTheUserTheMachineTheVersionAndThePublicAddress)
{
    HttpServer site;
    zub::settings().webAddress = site.url() + "/";
    struct Case { QByteArray page; QString address; };
    const Case cases[] = {
        {"IP publico atual:200.1.2.3", "200.1.2.3"}, // the address starts at the 18th character
        {"0123456789abcdefgh", "h"},
        {"0123456789abcdefg", ""}, // 17 characters: an empty address, the row is still written
        {"curta", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        dbs->exec(dbs->clientDb(), "delete from acesso_zub");
        site.put("/ip.php", c.page);
        zub::grava_log("Validar / Atualizar dados", "O'Brien & Cia; drop table x");
        const auto rows = dbs->rows(dbs->clientDb(),
                                    "select login_zub, nome_zub, maq_user, maq_name, maq_ip, ip_publico, localidade, "
                                    "software, evento, extr, date_format(data, '%Y-%m-%d %H:%i:%s') from acesso_zub");
        ASSERT_EQ(rows.size(), 1);
        QStringList got;
        for (const QVariant &v : rows[0])
            got << (v.isNull() ? QStringLiteral("<NULL>") : v.toString()); // an empty text is not a missing value
        const QStringList expected{"maria",
                                   "Maria d'Ávila",
                                   zub::UserComputador(),
                                   zub::NomeComputador(),
                                   zub::localIpAddress(),
                                   c.address,
                                   "localidade",
                                   "Zub -  20.12.17.1",
                                   "Validar / Atualizar dados",
                                   "O'Brien & Cia; drop table x",
                                   "2021-03-04 07:05:00"};
        EXPECT_EQ(got, expected);
        EXPECT_EQ(zub::LinkPag(), QString::fromUtf8(c.page));
        EXPECT_EQ(zub::ip_publico(), c.address);
    }
    EXPECT_EQ(site.requests().count("/ip.php"), int(std::size(cases)));
    EXPECT_TRUE(prompts->shown.isEmpty());
}

// The page cannot be read: the row is written all the same, without a public
// address (not the one an earlier request got), and nothing is said; while the
// page is awaited the window's thread goes on handling its events.
TEST_F(AccessLogTest, APageThatCannotBeReadLeavesThePublicAddressEmpty)
{
    HttpServer site; // serves no ip.php: 404
    HttpServer::Options slow;
    slow.delaySeconds = 30;
    HttpServer slowSite(QString(), slow);
    slowSite.put("/ip.php", "IP publico atual:200.1.2.3");
    HttpServer answering;
    answering.put("/ip.php", "IP publico atual:200.1.2.3");
    struct Case { const char *what; QString web; };
    const Case cases[] = {
        {"no web address", ""},
        {"server down", downUrl()},
        {"page missing", site.url()},
        {"page slower than the timeout", slowSite.url()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier row got an address.
        zub::settings().webAddress = answering.url();
        zub::grava_log("Acessar...", "antes");
        ASSERT_EQ(zub::ip_publico(), "200.1.2.3");
        dbs->exec(dbs->clientDb(), "delete from acesso_zub");
        zub::settings().webAddress = c.web;
        QElapsedTimer t;
        t.start();
        const TickWatch window; // the window keeps painting while the page is awaited
        zub::grava_log("Acessar...", "login");
        EXPECT_LE(t.elapsed(), zub::kHttpTimeoutMs + 1500);
        EXPECT_LE(window.largestGapMs(), window.allowedGapMs());
        const auto rows = dbs->rows(dbs->clientDb(), "select evento, extr, ip_publico from acesso_zub");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toString(), "Acessar...");
        EXPECT_EQ(rows[0][1].toString(), "login");
        EXPECT_FALSE(rows[0][2].isNull());
        EXPECT_EQ(rows[0][2].toString(), "");
    }
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

// A log row is written like any other write: repeated when it surely was not
// stored, read back when that is uncertain, and never lost without a word.
TEST_F(AccessLogTest, ARowIsRepeatedOrReadBackAndNeverLostInSilence)
{
    HttpServer site;
    site.put("/ip.php", "IP publico atual:200.1.2.3");
    zub::settings().webAddress = site.url();
    // The connection lost at a statement (before it was sent, or once it was
    // answered), the first time or every time.
    const auto lostAt = [](const QString &statement, bool answered, bool everyTime) -> zub::DbConnection::StatementHook {
        auto done = std::make_shared<bool>(false);
        return [=](const QString &sql, const QVariantList &, bool a) {
            if (a == answered && sql.startsWith(statement) && (everyTime || !*done)) {
                *done = true;
                throw zub::DbError("Lost connection to server during query", 2013,
                                   zub::DbError::Kind::ConnectionLost);
            }
        };
    };
    const QString lost = "a conexão com o banco de dados foi perdida.\nLost connection to server during query";
    const struct {
        const char *what;
        zub::DbConnection::StatementHook hook;
        QString extr;
        int rows;
        QStringList errors;
    } cases[] = {
        {"lost before the commit was sent: written again", lostAt("COMMIT", false, false), "login", 1, {}},
        {"lost once the commit was answered: found, not written twice", lostAt("COMMIT", true, false), "login", 1,
         {}},
        {"lost at every commit: read back, told as not stored", lostAt("COMMIT", false, true), "login", 0,
         {"O registro de acesso \"Acessar...\" não foi gravado: a conexão com o banco de dados foi perdida.\nA "
          "conexão com o banco de dados caiu de novo ao confirmar a gravação; os dados lidos de novo mostram que "
          "nada foi gravado.\nLost connection to server during query"}},
        {"lost at every insert", lostAt("insert into acesso_zub", false, true), "login", 0,
         {"O registro de acesso \"Acessar...\" não foi gravado: " + lost}},
        {"refused by the server",
         [](const QString &sql, const QVariantList &, bool answered) {
             if (!answered && sql.startsWith("insert into acesso_zub"))
                 throw zub::DbError("Table 'acesso_zub' is read only", 1036);
         },
         "login", 0, {"O registro de acesso \"Acessar...\" não foi gravado"}},
        // A text longer than its column (a name typed past its own limit)
        // keeps its head, whole characters only, and the row is kept.
        {"an extra text longer than its column", nullptr, QString(254, 'x') + QString::fromUtf8("😀") + "y", 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dbs->exec(dbs->clientDb(), "delete from acesso_zub");
        prompts->clear();
        zub::DbConnection::setFaultHookForTests(c.hook);
        EXPECT_NO_THROW(zub::grava_log("Acessar...", c.extr));
        zub::DbConnection::setFaultHookForTests(nullptr);
        EXPECT_EQ(rowCount(), c.rows);
        if (c.rows == 1) {
            EXPECT_EQ(dbs->scalar(dbs->clientDb(), "select extr from acesso_zub").toString(), c.extr.left(254));
        }
        ASSERT_EQ(prompts->errors.size(), c.errors.size()) << prompts->errors.join('|').toStdString();
        for (int i = 0; i < c.errors.size(); ++i)
            EXPECT_TRUE(prompts->errors[i].startsWith(c.errors[i])) << prompts->errors[i].toStdString();
    }
    // The contract database gone: nothing thrown, the missing row said.
    prompts->clear();
    zub::dm->my_conexao_med->disconnect();
    zub::dm->my_conexao_med->setServer(downUrl().mid(7));
    EXPECT_NO_THROW(zub::grava_log("Acessar...", "login"));
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("O registro de acesso \"Acessar...\" não foi gravado: a conexão com o "
                                              "banco de dados foi perdida."))
        << prompts->errors[0].toStdString();
}

TEST(MachineNames, AreCutTo15Characters)
{
    const QByteArray saved = qgetenv("USER");
    struct Case { QByteArray user; QString expected; };
    const Case cases[] = {{"ana", "ana"}, {"abcdefghijklmno", "abcdefghijklmno"}, {"abcdefghijklmnopqrst", "abcdefghijklmno"}};
    for (const Case &c : cases) {
        qputenv("USER", c.user);
        EXPECT_EQ(zub::UserComputador(), c.expected);
    }
    // Started without a login shell: the name still comes from the system.
    const QByteArray savedLogname = qgetenv("LOGNAME"), savedUsername = qgetenv("USERNAME");
    for (const char *var : {"USER", "LOGNAME", "USERNAME"})
        qunsetenv(var);
    EXPECT_FALSE(zub::UserComputador().isEmpty());
    for (const auto &[var, value] : {std::pair{"USER", saved}, {"LOGNAME", savedLogname}, {"USERNAME", savedUsername}})
        if (!value.isNull())
            qputenv(var, value);
    EXPECT_LE(zub::NomeComputador().size(), 15);
    EXPECT_FALSE(zub::NomeComputador().isEmpty());
}

// The public-address page and the update file may be served over HTTPS with a
// certificate of the firm's own CA: it is trusted only when the CA file of the
// settings names it.
TEST(HttpGet, VerifiesCertificatesAgainstTheSystemAndTheConfiguredCaFile)
{
    QTemporaryDir dir;
    const TestCertificate made = makeTestCertificate(dir.path());
    const QString cert = made.cert;

    HttpServer::Options tls;
    tls.certFile = made.cert;
    tls.keyFile = made.key;
    HttpServer site(QString(), tls);
    site.put("/ip.php", "seguro");
    const QString saved = zub::settings().mailCaFile;

    zub::settings().mailCaFile.clear();
    zub::HttpResponse r = zub::httpGet(site.url() + "/ip.php");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());

    zub::settings().mailCaFile = cert;
    r = zub::httpGet(site.url() + "/ip.php");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, "seguro");
    zub::settings().mailCaFile = saved;
}

} // namespace
