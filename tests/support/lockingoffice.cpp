/*
 * Stands in for another office on a named lock. The constructor records the program's connection
 * id and installs a statement hook. The first GET_LOCK the program is about to send starts run on
 * a thread, and the hook blocks until that thread holds the lock. run then writes in its own
 * transaction, polls the server's process list until the program's connection waits on the lock,
 * commits and releases it. finish removes the hook and joins the thread.
 */
#include "support/lockingoffice.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <future>

#include "core/data/connection.h"
#include "core/data/query.h"
#include "support/testdb.h"

namespace zubtest {

OfficeAheadOnLock::OfficeAheadOnLock(const zub::DbSettings &db, zub::DbConnection *program,
                                     const QStringList &statements)
    : m_db(db), m_statements(statements)
{
    // The program's connection id lets run find that session in information_schema.processlist.
    QSqlQuery who = zub::runSql(program, QStringLiteral("select connection_id()"), {});
    if (who.next())
        m_program = who.value(0).toLongLong();
    zub::DbConnection::setFaultHookForTests([this](const QString &sql, const QVariantList &values, bool answered) {
        // Acting only before the statement is sent, and only once, means the office takes the lock
        // first and a later GET_LOCK starts no second thread.
        if (answered || !sql.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive) || acted())
            return;
        // The program waits until the office holds the lock.
        std::promise<void> holds;
        std::future<void> held = holds.get_future();
        // The lock name is the statement's first bound value.
        m_thread = std::thread([this, name = values.value(0).toString(), holds = std::move(holds)]() mutable {
            run(name, holds);
        });
        held.wait();
    });
}

// Joining here keeps the thread from outliving the members it uses.
OfficeAheadOnLock::~OfficeAheadOnLock() { finish(); }

QStringList OfficeAheadOnLock::finish()
{
    // The hook is cleared before joining, so no statement can start a new thread meanwhile.
    zub::DbConnection::setFaultHookForTests(nullptr);
    if (m_thread.joinable()) {
        m_thread.join();
        // m_acted keeps acted() true once the joined thread is no longer joinable.
        m_acted = true;
    }
    return m_failures;
}

void OfficeAheadOnLock::run(const QString &lockName, std::promise<void> &holds)
{
    const QString connection = QStringLiteral("office_ahead_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase c = addConnection(m_db, connection);
        QSqlQuery q(c);
        const auto exec = [&](const QString &sql, const QVariantList &values = {}) {
            q.prepare(sql);
            for (const QVariant &v : values)
                q.addBindValue(v);
            if (!q.exec())
                m_failures << sql + QStringLiteral(": ") + q.lastError().text();
        };
        if (!c.open())
            m_failures << c.lastError().text();
        // A zero timeout makes get_lock fail at once instead of waiting if the lock is taken.
        exec(QStringLiteral("select get_lock(?, 0)"), {lockName});
        // Set even when opening or get_lock failed, since exec only records failures, so the
        // program's wait always ends.
        holds.set_value();
        exec(QStringLiteral("start transaction"));
        for (const QString &sql : m_statements)
            exec(sql);
        // The program's unit waits for the lock before the office commits.
        QElapsedTimer t;
        t.start();
        bool waits = false;
        // Polls every 5 ms for up to 30 seconds; 'User lock' is the state of a session waiting in
        // GET_LOCK.
        while (!waits && t.elapsed() < 30000) {
            QSqlQuery p(c);
            p.prepare(QStringLiteral("select count(*) from information_schema.processlist where id=? and "
                                     "state='User lock'"));
            p.addBindValue(m_program);
            waits = p.exec() && p.next() && p.value(0).toInt() > 0;
            if (!waits)
                QThread::msleep(5);
        }
        if (!waits)
            m_failures << QStringLiteral("the program never waited for the lock");
        exec(QStringLiteral("commit"));
        exec(QStringLiteral("do release_lock(?)"), {lockName});
        // The query and connection are dropped inside the block so that no handle still uses the
        // connection when removeDatabase runs.
        q = QSqlQuery();
        c.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace zubtest
