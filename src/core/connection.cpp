/*
 * Wraps one named Qt MySQL connection. Setters fill a DbSettings; connect opens the connection
 * with those settings and prepares the session; database() opens it on demand, so callers do not
 * have to call connect first. Each object registers under its own Qt connection name, so two
 * objects with the same name never share a handle. Transaction begins, commits and rolls back
 * through database(). The timeouts are process-wide and apply to connections opened after
 * setTimeouts.
 */
#include "core/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/dberror.h"

namespace zub {

namespace {
// Seconds, shared by every connection and read each time connect builds the options.
int g_connectTimeout = 5;
int g_readTimeout = 120;
} // namespace

void DbConnection::setTimeouts(int connectSeconds, int readSeconds)
{
    g_connectTimeout = connectSeconds;
    g_readTimeout = readSeconds;
}

DbConnection::DbConnection(const QString &name, QObject *parent)
    : QObject(parent), m_name(name),
      m_qtName(name + "_" + QUuid::createUuid().toString(QUuid::Id128).left(12))
{
    setObjectName(name);
}

DbConnection::~DbConnection()
{
    disconnect();
    QSqlDatabase::removeDatabase(m_qtName);
}

void DbConnection::setServer(const QString &server)
{
    // Splits at the last colon: "db.local:3307" gives host "db.local" and port 3307. A text
    // without a positive number after the colon, such as "db.local:", is taken whole as the host,
    // and the port stays as it was set.
    const int colon = server.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? server.mid(colon + 1).toInt(&ok) : 0;
    if (ok && port > 0) {
        m_settings.host = server.left(colon);
        m_settings.port = port;
    } else {
        m_settings.host = server;
    }
}

bool DbConnection::isConnected() const
{
    if (!QSqlDatabase::contains(m_qtName))
        return false;
    return QSqlDatabase::database(m_qtName, false).isOpen();
}

void DbConnection::connect()
{
    disconnect();
    // On a later connect the registered handle is reused rather than added a second time under the
    // same name.
    QSqlDatabase db = QSqlDatabase::contains(m_qtName) ? QSqlDatabase::database(m_qtName, false)
                                                       : QSqlDatabase::addDatabase("QMYSQL", m_qtName);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setDatabaseName(m_settings.database);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    // CLIENT_FOUND_ROWS makes an update report the rows it matched, not only the rows it changed,
    // so an update that writes equal values still counts 1. The write timeout takes the read
    // value.
    db.setConnectOptions(QString("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                 "MYSQL_OPT_WRITE_TIMEOUT=%2;MYSQL_OPT_RECONNECT=0")
                             .arg(g_connectTimeout)
                             .arg(g_readTimeout));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        throw DbError(e.text(), e.nativeErrorCode().toInt());
    }
    QSqlQuery q(db);
    // If either session statement fails, the connection is closed, so isConnected is false and the
    // next database() call starts over.
    if (!q.exec("SET NAMES utf8mb4") ||
        !q.exec("SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'")) {
        const QSqlError e = q.lastError();
        db.close();
        throw DbError(e.text(), e.nativeErrorCode().toInt());
    }
}

void DbConnection::disconnect()
{
    if (QSqlDatabase::contains(m_qtName)) {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        if (db.isOpen())
            db.close();
    }
}

void DbConnection::reconnect()
{
    disconnect();
    connect();
}

QSqlDatabase DbConnection::database()
{
    if (!isConnected())
        connect();
    return QSqlDatabase::database(m_qtName, false);
}

Transaction::Transaction(DbConnection *conn) : m_conn(conn)
{
    QSqlDatabase db = m_conn->database();
    if (!db.transaction())
        throw DbError(db.lastError().text());
}

Transaction::~Transaction()
{
    // Checking isConnected first avoids database(), which would reconnect just to roll back on a
    // new session.
    if (!m_done && m_conn->isConnected())
        m_conn->database().rollback();
}

void Transaction::commit()
{
    QSqlDatabase db = m_conn->database();
    if (!db.commit())
        throw DbError(db.lastError().text());
    // m_done is set only after a successful commit, so when commit throws, the destructor still
    // tries a rollback.
    m_done = true;
}

} // namespace zub
