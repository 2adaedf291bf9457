/*
 * Gives each gtest fixture test fresh test databases, scripted prompts and global settings whose
 * login database is the suite's, then a new data module switched to the client database. TearDown
 * deletes these in reverse order, and the static helpers all go through the shared dbs and
 * zub::dm.
 */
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
    // The work folder is named after the client database, so tests on different databases never
    // share one.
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
    // switchClient takes the server as one "host:port" text.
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
    zub::dm->readLogin(login, senha);
    // Only exactly one matching login row counts as logged in; none or several return false.
    if (zub::dm->cds_login->recordCount() != 1)
        return false;
    zub::session().loggedIn = true;
    return true;
}

int DmTest::count(const QString &sql, const QVariantList &values)
{
    return dbs->scalar(dbs->clientDb(), sql, values).toInt();
}

zub::ClientDataSet *DmTest::scratchDataSet(const QString &name, const QString &sql, const QString &fields)
{
    // Both objects get zub::dm as parent, so deleting the data module in TearDown frees them.
    auto *q = new zub::Query(zub::dm->my_conexao_med, QStringLiteral("m_sq_") + name, zub::dm);
    q->setSql(sql);
    auto *ds = new zub::ClientDataSet(q, name, zub::dm);
    ds->declare(fields);
    return ds;
}

} // namespace zubtest
