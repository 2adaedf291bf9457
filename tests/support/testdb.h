#pragma once
// Fresh databases on the test server for a test suite, and small helpers to run
// SQL and read rows. The server's address comes from the environment that
// test.sh sets (ZUB_TEST_DB_HOST, _PORT, _USER, _PASS).
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QList>

#include "core/base/settings.h"
#include "support/qtprint.h"

namespace zubtest {

// Passwords of the demo users 'admin' (level 2) and 'escr' (level 0) in the test
// databases: drawn once per test process, never written anywhere.
const char *demoAdminPassword();
const char *demoOfficePassword();

// Address and administration account of the test server.
zub::DbSettings serverSettings();

// A connection of its own, named name, to the database of s (as another
// office would have): made, not opened.
QSqlDatabase addConnection(const zub::DbSettings &s, const QString &name);

// Runs every statement of an SQL file (statements end with ';' at the end of a line;
// whole-line "--" comments are skipped). Throws std::runtime_error on failure.
void loadSqlFile(QSqlDatabase &db, const QString &path, const QString &prefix = {});

// A login database and a client database with unique names, created from db/*.sql
// and dropped again by the destructor.
class TestDatabases {
public:
    explicit TestDatabases(bool withDemo = false);
    ~TestDatabases();
    TestDatabases(const TestDatabases &) = delete;
    TestDatabases &operator=(const TestDatabases &) = delete;

    QString loginDb() const { return m_login; }
    QString clientDb() const { return m_client; }
    // Connection settings of the administration account on either database.
    zub::DbSettings loginSettings() const;
    zub::DbSettings clientSettings() const;

    // Runs one statement with positional '?' values on the given database; returns rows affected.
    int exec(const QString &db, const QString &sql, const QVariantList &values = {});
    // Runs a query and returns every row as a list of values.
    QList<QVariantList> rows(const QString &db, const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &db, const QString &sql, const QVariantList &values = {});

    QSqlDatabase admin(const QString &db);

private:
    QString m_login;
    QString m_client;
    QString m_connName;
};

} // namespace zubtest
