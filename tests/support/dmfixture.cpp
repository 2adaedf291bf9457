#include "support/dmfixture.h"

namespace zubtest {

TestDatabases *DmTest::dbs = nullptr;

void DmTest::SetUpTestSuite()
{
    if (!dbs)
        dbs = new TestDatabases(true);
}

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
}

int DmTest::count(const QString &sql, const QVariantList &values)
{
    return dbs->scalar(dbs->clientDb(), sql, values).toInt();
}

} // namespace zubtest
