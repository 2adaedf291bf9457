/*
 * Runs a second database connection on its own thread that works through rounds of statements, so
 * that code under test can meet locks held elsewhere. In each round the thread opens a
 * transaction, runs the round's hold statements, and then waits until the program side has entered
 * the round through holding() and reported through holds(). Only then does it run the round's
 * closing statement and commit or roll back. The counters, guarded by m_mutex and signalled
 * through m_changed, keep the two sides in step, and finish() releases any wait.
 */
#include "support/deadlock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "support/testdb.h"

namespace zubtest {

namespace {
// How long either side waits for the other before it gives up (a test that
// goes wrong ends instead of hanging).
constexpr auto kPatience = std::chrono::seconds(30);
} // namespace

DeadlockingOffice::DeadlockingOffice(const zub::DbSettings &db, const QList<Round> &rounds)
    : m_rounds(int(rounds.size()))
{
    m_thread = std::thread([this, db, rounds] { run(db, rounds); });
}

DeadlockingOffice::~DeadlockingOffice() { finish(); }

QStringList DeadlockingOffice::finish()
{
    {
        // A round the program never came to is given up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_over = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

// True only when a new round is ready and not yet entered. An entered round that holds() has not
// reported blocks further entry. After the last round, it waits for that round to end and returns
// false.
bool DeadlockingOffice::holding()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_holds < m_entered)
        return false;
    if (m_entered >= m_rounds) {
        m_changed.wait_for(lock, kPatience, [&] { return m_ended >= m_entered || m_over; });
        return false;
    }
    // Also false on timeout or finish, so m_entered never passes m_ready.
    if (!m_changed.wait_for(lock, kPatience, [&] { return m_ready > m_entered || m_over; }) || m_ready <= m_entered)
        return false;
    ++m_entered;
    return true;
}

void DeadlockingOffice::holds()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A report with no entered round is ignored, so m_holds never exceeds m_entered.
        if (m_holds >= m_entered)
            return;
        ++m_holds;
    }
    m_changed.notify_all();
}

void DeadlockingOffice::run(zub::DbSettings s, QList<Round> rounds)
{
    const QString name = QStringLiteral("deadlocking_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = addConnection(s, name);
        const auto fail = [&](const QString &what) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_errors << what;
        };
        if (!db.open())
            fail(db.lastError().text());
        QSqlQuery q(db);
        const auto exec = [&](const QString &sql) {
            if (!q.exec(sql))
                fail(sql + QStringLiteral(": ") + q.lastError().text());
        };
        for (int i = 0; i < rounds.size() && db.isOpen(); ++i) {
            exec(QStringLiteral("start transaction"));
            for (const QString &sql : rounds[i].hold)
                exec(sql);
            bool goOn = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ready = i + 1;
                m_changed.notify_all();
                // The program goes into the round and takes its first lock.
                goOn = m_changed.wait_for(lock, kPatience, [&] { return m_holds > i || m_over; }) && m_holds > i;
            }
            if (goOn)
                exec(rounds[i].close);
            // A round the program never reported is rolled back even when it asks for a commit.
            exec(goOn && rounds[i].commit ? QStringLiteral("commit") : QStringLiteral("rollback"));
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_ended = i + 1;
            }
            m_changed.notify_all();
            if (!goOn)
                break;
        }
        // Query and handle are released before removeDatabase, which must not find the connection
        // still in use.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace zubtest
