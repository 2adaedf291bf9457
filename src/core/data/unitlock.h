#pragma once
// Named locks of the server for guards that read before they write ("insert
// only where none exists", "delete then insert unless settled"). Two programs
// running the same work (one payer's month, one invoice, one mail) hold the
// same named lock for their whole unit of work, so they never both pass the
// guard: the second waits for the first to end and then reads what it stored,
// or is told that the work is being done elsewhere and writes nothing.
//
// The lock is the unit's first statement. Under the server's repeatable-read
// snapshot a unit sees the data as they were at its first read, so a lock taken
// after a read could let the unit miss what the previous holder committed. It
// is released when the unit ends, committed or rolled back; a lost connection
// releases it at the server, and the unit repeated on a new connection takes it
// again.
#include <QString>

namespace zub {

class DbConnection;

// Takes the named lock key (one per database of the connection) for the unit
// under way on conn, waiting at most unitLockWaitSeconds() for another holder.
// Throws DbError of kind Busy with busyText when the lock stays with another
// program; std::logic_error when conn has no unit under way or the unit already
// ran a statement.
void lockForUnit(DbConnection *conn, const QString &key, const QString &busyText);

// The server's name of the lock key on conn's database (at most 64 characters).
QString unitLockName(DbConnection *conn, const QString &key);

// Seconds a unit waits for a lock held elsewhere before it gives up; kept well
// under the read timeout, since the wait holds the statement. Tests set 0.
int unitLockWaitSeconds();
void setUnitLockWaitSeconds(int seconds);

} // namespace zub
