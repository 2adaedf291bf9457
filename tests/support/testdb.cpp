/*
 * Creates a pair of uniquely named MySQL databases for a test through one administration
 * connection, fills them from the project's SQL scripts and drops them again. Optionally, demo
 * data is loaded from scripts that read user variables set in a prepended line. The connection is
 * shared by later calls, which switch its current database with USE before running statements.
 * Helpers run a statement, plain or prepared with positional values, and return the rows affected,
 * all rows, or a single value.
 */
#include "support/testdb.h"

#include <QDir>

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRandomGenerator>
#include <QUuid>
#include <string>
#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace zubtest {

namespace {
// Together with the process id, keeps the names unique across TestDatabases made in one process.
std::atomic<int> g_counter{0};

// An unset or empty variable both give def.
QString env(const char *name, const QString &def = {})
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? def : QString::fromUtf8(v);
}

// A connection of that name that is already open is returned as it is. The session settings below
// are applied only when it is opened here.
QSqlDatabase openAdmin(const QString &connName, const QString &dbName)
{
    QSqlDatabase db = QSqlDatabase::contains(connName) ? QSqlDatabase::database(connName, false)
                                                       : QSqlDatabase::addDatabase("QMYSQL", connName);
    if (db.isOpen())
        return db;
    const zub::DbSettings s = serverSettings();
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(dbName);
    db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=5");
    if (!db.open())
        throw std::runtime_error("test server not reachable: " + db.lastError().text().toStdString());
    QSqlQuery q(db);
    q.exec("SET NAMES utf8mb4");
    q.exec("SET sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
    return db;
}
} // namespace

namespace {
std::string randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Starts with a lower-case letter, so its upper-case form is another password.
    std::string out(1, char('a' + QRandomGenerator::global()->bounded(26)));
    for (int i = 1; i < 8; ++i)
        out += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)];
    return out;
}
} // namespace

const char *demoAdminPassword()
{
    // Drawn on the first call and kept for the process, so the returned pointer stays valid.
    static const std::string p = randomPassword();
    return p.c_str();
}

const char *demoOfficePassword()
{
    static const std::string p = randomPassword();
    return p.c_str();
}

zub::DbSettings serverSettings()
{
    zub::DbSettings s;
    s.host = env("ZUB_TEST_DB_HOST", "127.0.0.1");
    s.port = env("ZUB_TEST_DB_PORT", "3306").toInt();
    s.user = env("ZUB_TEST_DB_USER", "root");
    s.password = env("ZUB_TEST_DB_PASS");
    return s;
}

QSqlDatabase addConnection(const zub::DbSettings &s, const QString &name)
{
    // Only configured. The caller opens it, and the name must not already be in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(s.database);
    return db;
}

void loadSqlFile(QSqlDatabase &db, const QString &path, const QString &prefix)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    // prefix becomes the first lines of the script, so its SET statements run before anything
    // else.
    const QString text = prefix + "\n" + QString::fromUtf8(f.readAll());
    QString current;
    QSqlQuery q(db);
    for (const QString &line : text.split('\n')) {
        const QString trimmed = line.trimmed();
        // Blank lines are dropped only between statements. Inside one they are kept. Whole-line
        // "--" comments are dropped everywhere.
        if (current.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith("--")))
            continue;
        if (trimmed.startsWith("--"))
            continue;
        current += line + '\n';
        // A statement ends at a line whose trimmed text ends with ';'. "INSERT ...\n VALUES (1);"
        // runs as one exec. Two statements on one line go in a single exec.
        if (trimmed.endsWith(';')) {
            if (!q.exec(current))
                throw std::runtime_error(path.toStdString() + ": " + q.lastError().text().toStdString() +
                                         "\n" + current.toStdString());
            current.clear();
        }
    }
    // Text left over without a final ';' still runs.
    if (!current.trimmed().isEmpty() && !q.exec(current))
        throw std::runtime_error(path.toStdString() + ": " + q.lastError().text().toStdString());
}

TestDatabases::TestDatabases(bool withDemo)
{
    // Gives, for instance, "4242_0_1a2b3c4d": the pid, the counter and the first 8 hex digits of a
    // UUID.
    const QString tag = QString("%1_%2_%3")
                            .arg(getpid())
                            .arg(g_counter++)
                            .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    m_login = "zt_login_" + tag;
    m_client = "zt_client_" + tag;
    m_connName = "zubtest_admin_" + tag;
    // No default database: each script runs on whatever the preceding USE selected.
    QSqlDatabase db = openAdmin(m_connName, QString());
    QSqlQuery q(db);
    for (const QString &name : {m_login, m_client}) {
        if (!q.exec(QString("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name)))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    const QString src = ZUB_SOURCE_DIR;
    q.exec(QString("USE `%1`").arg(m_login));
    loadSqlFile(db, src + "/db/login.sql");
    q.exec(QString("USE `%1`").arg(m_client));
    loadSqlFile(db, src + "/db/client.sql");
    // As local-db.sh does at every start: a no-op on a database made from client.sql.
    loadSqlFile(db, src + "/db/client-upgrade.sql");
    if (withDemo) {
        const zub::DbSettings s = serverSettings();
        // The host is passed as "host:port". The client database, the server's account and the two
        // drawn passwords follow.
        const QString vars = QString("SET @demo_db_host='%1:%2', @demo_db_name='%3', @demo_db_user='%4', "
                                     "@demo_db_pass='%5', @admin_pass='%6', @office_pass='%7';")
                                 .arg(s.host)
                                 .arg(s.port)
                                 .arg(m_client, s.user, s.password, QString::fromLatin1(demoAdminPassword()),
                                      QString::fromLatin1(demoOfficePassword()));
        q.exec(QString("USE `%1`").arg(m_login));
        loadSqlFile(db, src + "/db/demo/login-demo.sql", vars);
        q.exec(QString("USE `%1`").arg(m_client));
        // Registers first, then the rows that use them, in name order.
        const QDir demo(src + "/db/demo");
        loadSqlFile(db, demo.filePath("client-demo.sql"), vars);
        // Name order makes the loading order predictable after client-demo.sql.
        for (const QString &f : demo.entryList({"client-demo-*.sql"}, QDir::Files, QDir::Name))
            loadSqlFile(db, demo.filePath(f), vars);
    }
}

TestDatabases::~TestDatabases()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        // Drops only over a connection still open. Otherwise the databases are left in place.
        if (db.isOpen()) {
            QSqlQuery q(db);
            q.exec(QString("DROP DATABASE IF EXISTS `%1`").arg(m_login));
            q.exec(QString("DROP DATABASE IF EXISTS `%1`").arg(m_client));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connName);
}

zub::DbSettings TestDatabases::loginSettings() const
{
    zub::DbSettings s = serverSettings();
    s.database = m_login;
    return s;
}

zub::DbSettings TestDatabases::clientSettings() const
{
    zub::DbSettings s = serverSettings();
    s.database = m_client;
    return s;
}

QSqlDatabase TestDatabases::admin(const QString &dbName)
{
    // Reopens the shared connection if needed. The USE stays in effect for whatever runs on it
    // next.
    QSqlDatabase db = openAdmin(m_connName, QString());
    QSqlQuery q(db);
    q.exec(QString("USE `%1`").arg(dbName));
    return db;
}

// Without values the SQL runs as it is. With them it is prepared and each value is bound to the
// next '?' in order. Any failure throws with the SQL text.
static QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString() + " in: " + sql.toStdString());
    } else {
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString() + " in: " + sql.toStdString());
    }
    return q;
}

int TestDatabases::exec(const QString &dbName, const QString &sql, const QVariantList &values)
{
    return run(admin(dbName), sql, values).numRowsAffected();
}

QList<QVariantList> TestDatabases::rows(const QString &dbName, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = run(admin(dbName), sql, values);
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        // Each row keeps every column of the result, in column order.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

QVariant TestDatabases::scalar(const QString &dbName, const QString &sql, const QVariantList &values)
{
    const auto r = rows(dbName, sql, values);
    // The first column of the first row. No rows, or a row with no columns, gives an invalid
    // QVariant.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

} // namespace zubtest
