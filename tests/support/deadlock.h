#pragma once
// Another office whose transactions deadlock with the program's, through a
// connection of its own on a thread of its own. In each round it begins a
// transaction and takes its locks (hold: statements that also make its
// transaction the heavier one, so that the server ends the deadlock by rolling
// the program's back); once the program holds its first lock, it asks for that
// lock (close) and waits, and the program's next lock, which the office holds,
// makes the deadlock. Then the office commits or rolls back.
//
// The program's side calls, from a statement hook
// (DbConnection::setFaultHookForTests), holding() just before the statement
// that takes its first lock (it returns once the next round holds its locks;
// when no round is left, it returns false once the round the program last went
// into has ended, so that a try after the last deadlock never races the
// office's own statements still under way) and holds() once that statement is
// answered.
#include <QList>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/base/settings.h"

namespace zubtest {

class DeadlockingOffice {
public:
    struct Round {
        QStringList hold;
        QString close;
        bool commit = true;
    };
    DeadlockingOffice(const zub::DbSettings &db, const QList<Round> &rounds);
    ~DeadlockingOffice(); // waits for the last round to end
    DeadlockingOffice(const DeadlockingOffice &) = delete;
    DeadlockingOffice &operator=(const DeadlockingOffice &) = delete;

    bool holding();
    void holds();
    // Waits for the rounds the program went into to end; the failures of the
    // office's own statements (none is expected), as the server gave them.
    QStringList finish();

private:
    void run(zub::DbSettings db, QList<Round> rounds);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_ready = 0;    // rounds whose locks are held
    int m_entered = 0;  // rounds the program has gone into
    int m_holds = 0;    // rounds in which the program holds its first lock
    int m_ended = 0;    // rounds committed or rolled back
    int m_rounds = 0;
    bool m_over = false;
    QStringList m_errors;
    std::thread m_thread;
};

} // namespace zubtest
