#pragma once
// A data module on fresh test databases: the login connection on the suite's
// login database, the contract connection on its client database (with the demo
// rows loaded), scripted prompts installed.
#include <gtest/gtest.h>
#include <QDir>
#include <memory>

#include "core/data/u_dm.h"
#include "support/scripted.h"
#include "support/testdb.h"

namespace zubtest {

class DmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Settings whose login database is the suite's one.
    static zub::AppSettings testSettings();
    // Opens the login row as the login does and fills the login variables;
    // false when no row matched.
    static bool loginAs(const QString &login, const QString &senha);
    // Row count of a statement on the client database.
    static int count(const QString &sql, const QVariantList &values = {});
    // A dataset of the test's own on the contract connection, gone with the data module.
    static zub::ClientDataSet *scratchDataSet(const QString &name, const QString &sql, const QString &fields);

    static TestDatabases *dbs;
    std::unique_ptr<ScriptedPrompts> prompts;
};

} // namespace zubtest
