#pragma once
// A MySQL connection of the program: server, port, database, user and password,
// connected on first use. Every connection sets the session the program relies
// on (utf8mb4, strict mode without ONLY_FULL_GROUP_BY, found rows counted) and
// has connect, read and write timeouts, so a dead or hung server cannot hold the
// window for long. The driver's own automatic reconnect stays off: a lost
// connection is reopened by the rules below, which know what may be repeated.
//
// Every statement of the program runs through exec(), under these rules:
//  - Outside a unit of work, a read whose connection was lost is run again on a
//    new connection, at most twice more; a write runs as a unit of its own
//    (begin, statement, commit), so that a lost connection leaves nothing
//    half-done and the whole unit can be repeated.
//  - Inside a unit nothing is repeated: a lost connection, or a transaction the
//    server rolled back (a deadlock), breaks the unit; every later statement of
//    it fails at once, and the outermost owner (runUnit) repeats the unit whole,
//    at most twice more: in either case the server has rolled it back, so
//    nothing of it is stored. The unit's body therefore only works on the
//    database and on what it sets afresh at each run (no question to the user,
//    no file, no mail).
//  - A commit whose answer was lost is never repeated: it is reported as
//    uncertain, so that the caller reads back what is stored.
//  - One deadline (30 seconds) bounds a piece of work with all its tries: a
//    statement outside a unit, or a whole unit. A try starts only when the
//    time left holds the longest it can take (the read timeout on an open
//    connection; the connect and the read timeout when it must connect
//    first); otherwise the last loss is reported at once. When a piece of work
//    ends on a lost connection, the next ones on that connection within the
//    same click (before the event loop runs again) keep its deadline: a click
//    that logs, stores and lists against a hung server waits for it once.
// Units nest: only the outermost begins and commits, and a failed inner part
// makes the whole unit fail.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "core/base/settings.h"

namespace zub {

class DbError;

enum class SqlKind { Read, Write };

class DbConnection : public QObject {
    Q_OBJECT
public:
    DbConnection(const QString &name, QObject *parent = nullptr);
    ~DbConnection() override;

    QString name() const { return m_name; }

    // The server may be written "host:port"; the port then overrides setPort.
    void setServer(const QString &server);
    void setPort(int port) { m_settings.port = port; }
    void setDatabase(const QString &db) { m_settings.database = db; }
    void setUser(const QString &user) { m_settings.user = user; }
    void setPassword(const QString &password) { m_settings.password = password; }
    void setSettings(const DbSettings &s) { m_settings = s; }
    const DbSettings &settings() const { return m_settings; }

    bool isConnected() const;
    // Connects with the current settings; throws DbError when the server refuses.
    void connect();
    void disconnect();
    void reconnect();

    // The connection, connected first when needed.
    QSqlDatabase database();

    // Runs one statement with positional values under the rules above; throws DbError.
    QSqlQuery exec(const QString &sql, const QVariantList &values, SqlKind kind);

    // --- units of work ---
    enum class Outcome { Committed, RolledBack, Uncertain };
    bool inUnit() const { return m_depth > 0; }
    // Statements the unit under way has run so far (0 right after it began).
    int unitStatements() const { return m_unitStatements; }
    // Runs fn once the outermost unit ends, with how it ended. Outside a unit it
    // runs at once as committed (autocommitted work is stored when it returns).
    void onUnitEnd(std::function<void(Outcome)> fn);

    // Seconds; small values for tests.
    static void setTimeouts(int connectSeconds, int readSeconds, int deadlineSeconds = 30);
    static constexpr int kExtraTries = 2;
    // Tests and measurements only: called with every statement's SQL and values
    // before it is sent (answered false) and after the server answered it
    // (answered true). A DbError thrown there stands for a connection lost at
    // that moment.
    using StatementHook = std::function<void(const QString &sql, const QVariantList &values, bool answered)>;
    static void setFaultHookForTests(StatementHook hook);

signals:
    // A lost connection is being opened again (for a notice on screen).
    void reconnecting();

private:
    friend class Transaction;
    friend class PieceOfWork;
    friend void runUnit(DbConnection *, const std::function<void()> &);

    // Whether the deadline leaves time for one more try; checkTimeForTry throws
    // the last loss when it does not.
    bool hasTimeForTry() const;
    void checkTimeForTry();

    QSqlQuery execOnce(const QString &sql, const QVariantList &values, bool cache);
    QSqlQuery execInUnit(const QString &sql, const QVariantList &values, SqlKind kind);
    void markLost();
    void lost(const DbError &e); // remembers what the server said, then markLost
    void fault(const QString &sql, const QVariantList &values, bool answered);
    void beginUnit();
    void commitUnit();
    void abandonUnit();
    void finishUnit(Outcome outcome);

    QString m_name;
    QString m_qtName;
    DbSettings m_settings;
    bool m_lost = false; // the last statement met a dead connection: reconnect before the next
    QString m_lossText;  // what the server said when it was lost
    int m_lossCode = 0;

    // The deadline of the piece of work under way (see above).
    QElapsedTimer m_workClock;
    qint64 m_deadlineMs = 0;  // on m_workClock
    int m_workDepth = 0;      // pieces of work nested in one another
    bool m_endedLost = false; // the last piece of work ended on a lost connection

    int m_depth = 0;
    int m_unitStatements = 0;
    bool m_unitFailed = false; // an inner part failed: the unit can only be rolled back
    bool m_unitBroken = false; // the transaction is gone (connection lost or rolled back by the server)
    QString m_brokenText;
    int m_brokenCode = 0;
    int m_brokenKind = 0;
    std::vector<std::function<void(Outcome)>> m_unitHooks;
    // Statements prepared within the current unit, one per SQL text.
    QHash<QString, QSqlQuery> m_prepared;
};

// Joins the unit of work on a connection, or begins it when it is the outermost.
// commit() of the outermost commits; an inner part left without commit() (an
// exception) makes the whole unit fail. Prefer runUnit, which also repeats a
// unit whose connection was lost.
class Transaction {
public:
    explicit Transaction(DbConnection *conn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    DbConnection *m_conn;
    bool m_done = false;
};

// Runs body as one unit of work on conn: all of it is stored or none. Inside an
// open unit it joins it. As the outermost owner it repeats body whole (at most
// twice more, within the deadline) when the connection was lost before the
// commit or the server rolled the unit back to end a deadlock, so body must be
// safe to run again from the start. Throws DbError when the unit failed.
void runUnit(DbConnection *conn, const std::function<void()> &body);

} // namespace zub
