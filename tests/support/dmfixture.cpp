#include "support/dmfixture.h"

#include "core/base/session.h"

namespace zubtest {

TestDatabases *DmTest::dbs = nullptr;

void DmTest::SetUpTestSuite() {}

void DmTest::TearDownTestSuite()
{
    delete dbs;
    dbs = nullptr;
}

zub::AppSettings DmTest::testSettings()
{
    zub::AppSettings s;
    s.loginDb = dbs->loginSettings();
    s.workFolder = QDir::tempPath() + "/zub-work-" + dbs->clientDb();
    return s;
}

void DmTest::SetUp()
{
    // Fresh databases for every test, so no test sees another's rows (CTest runs
    // each test in its own process anyway).
    dbs = new TestDatabases(true);
    prompts = std::make_unique<ScriptedPrompts>();
    zub::settings() = testSettings();
    zub::dm = new zub::Tdm(zub::settings());
    const zub::DbSettings c = dbs->clientSettings();
    zub::dm->switchClient(c.host + ":" + QString::number(c.port), c.user, c.database, c.password);
}

void DmTest::TearDown()
{
    delete zub::dm;
    zub::dm = nullptr;
    prompts.reset();
    delete dbs;
    dbs = nullptr;
}

bool DmTest::loginAs(const QString &login, const QString &senha)
{
    zub::ClientDataSet *lg = zub::dm->cds_login;
    lg->close();
    lg->setParam("login", login);
    lg->setParam("senha", senha);
    lg->open();
    if (lg->recordCount() != 1)
        return false;
    zub::Session &s = zub::session();
    s.user = lg->text("login");
    s.cod = lg->text("senha");
    s.Acesso = lg->asInteger("nivel");
    s.nome = lg->text("nome");
    s.loggedIn = true;
    return true;
}

int DmTest::count(const QString &sql, const QVariantList &values)
{
    return dbs->scalar(dbs->clientDb(), sql, values).toInt();
}

} // namespace zubtest
