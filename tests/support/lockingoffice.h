#pragma once
// Another office one step ahead of the program on a named lock (unitlock.h):
// when the program asks the server for a unit's lock, the office, on a
// connection and a thread of its own, takes that lock first, runs its
// statements in a transaction, waits until the program waits for the lock,
// then commits and lets the lock go. The program's unit then goes on and reads
// what the office stored. The office acts at the first lock the program asks
// for while the object lives (it is the statement hook,
// DbConnection::setFaultHookForTests).
#include <QStringList>
#include <future>
#include <thread>

#include "core/base/settings.h"

namespace zub {
class DbConnection;
}

namespace zubtest {

class OfficeAheadOnLock {
public:
    OfficeAheadOnLock(const zub::DbSettings &db, zub::DbConnection *program, const QStringList &statements);
    ~OfficeAheadOnLock();
    OfficeAheadOnLock(const OfficeAheadOnLock &) = delete;
    OfficeAheadOnLock &operator=(const OfficeAheadOnLock &) = delete;

    // Whether the program asked for a lock, so the office went ahead of it.
    bool acted() const { return m_thread.joinable() || m_acted; }
    // Waits for the office to end; what went wrong on its side (nothing is
    // expected): its statements' failures, or a program that never waited.
    QStringList finish();

private:
    void run(const QString &lockName, std::promise<void> &holds);

    zub::DbSettings m_db;
    qlonglong m_program = 0;
    QStringList m_statements;
    QStringList m_failures;
    bool m_acted = false;
    std::thread m_thread;
};

} // namespace zubtest
