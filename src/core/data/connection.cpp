#include "core/data/connection.h"

#include <QSqlError>
#include <QUuid>

#include "core/data/dberror.h"

namespace zub {

namespace {
// A hung server holds the window for at most 30 seconds in all: a read waits
// 10 seconds, a connection 5 (the server's greeting included), and a piece of
// work with all its tries ends within its deadline.
int g_connectTimeout = 5;
int g_readTimeout = 10;
int g_deadlineMs = 30000;
// What a try takes besides its waits on the server (building, reconnecting).
constexpr int kSlackMs = 500;
DbConnection::StatementHook g_faultHook;

// True for errors that mean the connection is gone.
bool isConnectionLostCode(int code)
{
    switch (code) {
    case 1053: // the server is shutting down
    case 1927: // the connection was killed
    case 2002: // cannot connect through the socket
    case 2003: // cannot connect to the server
    case 2006: // the server has gone away
    case 2013: // lost connection during a query
    case 2055: // lost connection at a reading stage
    case 4031: // disconnected by the server for inactivity
        return true;
    default:
        return false;
    }
}

DbError errorOf(const QSqlError &e)
{
    const int code = e.nativeErrorCode().toInt();
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (text.trimmed().isEmpty())
        text = e.text();
    return DbError(text, code, isConnectionLostCode(code) ? DbError::Kind::ConnectionLost : DbError::Kind::Refused);
}

// The server rolled the whole transaction back: a deadlock. (A lock wait
// time-out rolls back only its statement, which is an ordinary refusal.)
bool rollsBackTransaction(int code) { return code == 1213; }
} // namespace


void DbConnection::setTimeouts(int connectSeconds, int readSeconds, int deadlineSeconds)
{
    g_connectTimeout = connectSeconds;
    g_readTimeout = readSeconds;
    g_deadlineMs = deadlineSeconds * 1000;
}

// One piece of work on a connection: the outermost one sets the deadline (or
// keeps the one of a piece that just ended on a lost connection), and tells
// at its end whether it ended on a lost connection.
class PieceOfWork {
public:
    explicit PieceOfWork(DbConnection *conn) : m_conn(conn)
    {
        if (m_conn->m_workDepth++ > 0)
            return;
        if (!m_conn->m_workClock.isValid())
            m_conn->m_workClock.start();
        const qint64 now = m_conn->m_workClock.elapsed();
        if (!(m_conn->m_endedLost && now < m_conn->m_deadlineMs))
            m_conn->m_deadlineMs = now + g_deadlineMs;
    }
    ~PieceOfWork()
    {
        if (--m_conn->m_workDepth > 0)
            return;
        m_conn->m_endedLost = m_lost;
        // The deadline is kept only for the rest of the click: once the
        // program is back in its event loop, the next piece of work (a click
        // after the server came back) has a deadline of its own.
        if (m_lost)
            QMetaObject::invokeMethod(
                m_conn, [conn = m_conn] { conn->m_endedLost = false; }, Qt::QueuedConnection);
    }
    PieceOfWork(const PieceOfWork &) = delete;
    PieceOfWork &operator=(const PieceOfWork &) = delete;
    // Called with the error the piece of work ends with.
    void endsWith(const DbError &e)
    {
        m_lost = e.connectionLost() || e.kind() == DbError::Kind::Uncertain;
    }

private:
    DbConnection *m_conn;
    bool m_lost = false;
};

bool DbConnection::hasTimeForTry() const
{
    const qint64 longest = (isConnected() ? 0 : g_connectTimeout * 1000) + g_readTimeout * 1000 + kSlackMs;
    return m_workClock.elapsed() + longest <= m_deadlineMs;
}

void DbConnection::checkTimeForTry()
{
    if (hasTimeForTry())
        return;
    throw DbError(m_lossText.isEmpty() ? QStringLiteral("O servidor do banco de dados não respondeu a tempo.")
                                       : m_lossText,
                  m_lossCode, DbError::Kind::ConnectionLost);
}

void DbConnection::setFaultHookForTests(StatementHook hook)
{
    g_faultHook = std::move(hook);
}

DbConnection::DbConnection(const QString &name, QObject *parent)
    : QObject(parent), m_name(name),
      m_qtName(name + "_" + QUuid::createUuid().toString(QUuid::Id128).left(12))
{
    setObjectName(name);
}

DbConnection::~DbConnection()
{
    m_prepared.clear();
    disconnect();
    QSqlDatabase::removeDatabase(m_qtName);
}

void DbConnection::setServer(const QString &server)
{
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
    if (m_lost || !QSqlDatabase::contains(m_qtName))
        return false;
    return QSqlDatabase::database(m_qtName, false).isOpen();
}

void DbConnection::connect()
{
    disconnect();
    QSqlDatabase db = QSqlDatabase::contains(m_qtName) ? QSqlDatabase::database(m_qtName, false)
                                                       : QSqlDatabase::addDatabase("QMYSQL", m_qtName);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setDatabaseName(m_settings.database);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    db.setConnectOptions(QString("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                 "MYSQL_OPT_WRITE_TIMEOUT=%2;MYSQL_OPT_RECONNECT=0")
                             .arg(g_connectTimeout)
                             .arg(g_readTimeout));
    if (!db.open())
        throw errorOf(db.lastError());
    QSqlQuery q(db);
    if (!q.exec("SET NAMES utf8mb4") ||
        !q.exec("SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'")) {
        const DbError e = errorOf(q.lastError());
        db.close();
        throw e;
    }
    m_lost = false;
}

void DbConnection::disconnect()
{
    m_prepared.clear();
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
    if (!isConnected()) {
        if (m_lost)
            emit reconnecting();
        try {
            connect();
        } catch (const DbError &e) {
            if (e.connectionLost())
                lost(e);
            throw;
        }
    }
    return QSqlDatabase::database(m_qtName, false);
}

void DbConnection::markLost()
{
    m_lost = true;
    disconnect();
}

void DbConnection::fault(const QString &sql, const QVariantList &values, bool answered)
{
    if (!g_faultHook)
        return;
    try {
        g_faultHook(sql, values, answered);
    } catch (const DbError &e) {
        if (e.connectionLost())
            lost(e);
        throw;
    }
}

void DbConnection::lost(const DbError &e)
{
    m_lossText = e.text();
    m_lossCode = e.nativeCode();
    markLost();
}

QSqlQuery DbConnection::execOnce(const QString &sql, const QVariantList &values, bool cache)
{
    QSqlDatabase db = database();
    fault(sql, values, false);
    QSqlQuery fresh(db);
    QSqlQuery *q = &fresh;
    bool prepared = false;
    if (cache) {
        q = &m_prepared[sql];
        prepared = !q->lastQuery().isEmpty() && q->lastQuery() == sql;
        if (!prepared)
            *q = QSqlQuery(db);
    }
    q->setForwardOnly(true);
    bool ok;
    if (values.isEmpty() && !cache) {
        ok = q->exec(sql);
    } else {
        ok = prepared || q->prepare(sql);
        if (ok) {
            for (int i = 0; i < values.size(); ++i)
                q->bindValue(i, values[i]);
            ok = q->exec();
        }
    }
    if (!ok) {
        const DbError e = errorOf(q->lastError());
        if (cache)
            m_prepared.remove(sql);
        if (e.connectionLost())
            lost(e);
        throw e;
    }
    fault(sql, values, true);
    if (!cache)
        return fresh;
    // The caller reads this execution's answer; the statement stays prepared here.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return *q;
    QT_WARNING_POP
}

QSqlQuery DbConnection::exec(const QString &sql, const QVariantList &values, SqlKind kind)
{
    if (m_depth > 0)
        return execInUnit(sql, values, kind);
    if (kind == SqlKind::Write) {
        QSqlQuery out;
        runUnit(this, [&] { out = execInUnit(sql, values, kind); });
        return out;
    }
    PieceOfWork work(this);
    for (int attempt = 0;; ++attempt) {
        try {
            checkTimeForTry();
            return execOnce(sql, values, false);
        } catch (const DbError &e) {
            if (!e.connectionLost() || attempt >= kExtraTries) {
                work.endsWith(e);
                throw;
            }
            markLost();
        }
    }
}

QSqlQuery DbConnection::execInUnit(const QString &sql, const QVariantList &values, SqlKind kind)
{
    if (m_unitBroken)
        throw DbError(m_brokenText, m_brokenCode, DbError::Kind(m_brokenKind));
    ++m_unitStatements;
    try {
        // Writes inside a unit prepare each SQL text once; reads keep their own
        // statement, since their rows are read after later statements ran.
        return execOnce(sql, values, kind == SqlKind::Write);
    } catch (const DbError &e) {
        if (e.connectionLost()) {
            m_unitBroken = true;
            m_brokenText = e.text();
            m_brokenCode = e.nativeCode();
            m_brokenKind = int(DbError::Kind::ConnectionLost);
        } else if (rollsBackTransaction(e.nativeCode())) {
            m_unitBroken = true;
            m_brokenText = e.text();
            m_brokenCode = e.nativeCode();
            m_brokenKind = int(DbError::Kind::RolledBack);
            throw DbError(e.text(), e.nativeCode(), DbError::Kind::RolledBack);
        }
        throw;
    }
}

void DbConnection::onUnitEnd(std::function<void(Outcome)> fn)
{
    if (m_depth == 0)
        fn(Outcome::Committed);
    else
        m_unitHooks.push_back(std::move(fn));
}

void DbConnection::beginUnit()
{
    m_unitFailed = false;
    m_unitBroken = false;
    m_unitHooks.clear();
    m_prepared.clear();
    m_unitStatements = 0;
    execOnce(QStringLiteral("START TRANSACTION"), {}, false);
    m_depth = 1;
}

void DbConnection::finishUnit(Outcome outcome)
{
    m_depth = 0;
    m_unitFailed = false;
    m_unitBroken = false;
    m_prepared.clear();
    std::vector<std::function<void(Outcome)>> hooks;
    hooks.swap(m_unitHooks);
    for (auto &h : hooks) {
        try {
            h(outcome);
        } catch (...) {
            // A hook only updates the program's own state; the unit's end stands.
        }
    }
}

void DbConnection::commitUnit()
{
    if (m_unitBroken) {
        const DbError e(m_brokenText, m_brokenCode, DbError::Kind(m_brokenKind));
        finishUnit(Outcome::RolledBack);
        throw e;
    }
    if (m_unitFailed) {
        abandonUnit();
        throw DbError(QStringLiteral("A gravação foi desfeita porque uma parte dela falhou."));
    }
    try {
        execOnce(QStringLiteral("COMMIT"), {}, false);
    } catch (const DbError &e) {
        if (e.connectionLost()) {
            finishUnit(Outcome::Uncertain);
            throw DbError(QStringLiteral("A conexão com o banco de dados foi perdida ao confirmar a gravação: "
                                         "não se sabe se ela foi feita.\n") +
                              e.text(),
                          e.nativeCode(), DbError::Kind::Uncertain);
        }
        abandonUnit();
        throw;
    }
    finishUnit(Outcome::Committed);
}

void DbConnection::abandonUnit()
{
    if (!m_unitBroken && isConnected()) {
        try {
            execOnce(QStringLiteral("ROLLBACK"), {}, false);
        } catch (const DbError &) {
            // The connection went with it: the server rolls back by itself.
        }
    }
    finishUnit(Outcome::RolledBack);
}

Transaction::Transaction(DbConnection *conn) : m_conn(conn)
{
    if (m_conn->m_depth > 0)
        ++m_conn->m_depth;
    else
        m_conn->beginUnit();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    if (m_conn->m_depth > 1) {
        m_conn->m_unitFailed = true;
        --m_conn->m_depth;
    } else if (m_conn->m_depth == 1) {
        m_conn->abandonUnit();
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (m_conn->m_depth > 1)
        --m_conn->m_depth;
    else if (m_conn->m_depth == 1)
        m_conn->commitUnit();
}

void runUnit(DbConnection *conn, const std::function<void()> &body)
{
    if (conn->inUnit()) {
        Transaction tx(conn);
        body();
        tx.commit();
        return;
    }
    PieceOfWork work(conn);
    for (int attempt = 0;; ++attempt) {
        try {
            conn->checkTimeForTry();
            Transaction tx(conn);
            body();
            tx.commit();
            return;
        } catch (const DbError &e) {
            // Only a unit that surely did not happen is repeated: one whose
            // connection was lost before its commit, or one the server rolled
            // back to end a deadlock. Either way nothing of it is stored.
            const bool rolledBack = e.kind() == DbError::Kind::RolledBack;
            if (!(e.connectionLost() || rolledBack) || attempt >= DbConnection::kExtraTries ||
                (rolledBack && !conn->hasTimeForTry())) {
                work.endsWith(e);
                throw;
            }
            // After a deadlock the connection is still good: the unit starts
            // again on it, behind the other program's work that won.
            if (!rolledBack)
                conn->markLost();
        }
    }
}

} // namespace zub
