/*
 * Shows a caught failure in the standard error box. attemptNoticing listens to the connection's
 * reconnecting signal only while attempt runs, so its notice appears at most once per call.
 */
#include "core/kit/attempt.h"

#include <QObject>

#include "core/base/prompts.h"
#include "core/data/connection.h"
#include "core/data/dbmessages.h"

namespace zub {

void showFailure(const QString &what, const std::exception &e) { prompts().error(failureMessage(what, e)); }

bool attemptNoticing(DbConnection *conn, const QString &notice, const QString &what,
                     const std::function<void()> &work)
{
    bool told = false;
    const QMetaObject::Connection c = QObject::connect(conn, &DbConnection::reconnecting, conn, [&] {
        if (!told) {
            told = true;
            prompts().message(notice);
        }
    });
    const bool ok = attempt(what, work);
    // attempt catches the work's errors itself, so this disconnect runs before the captured flag
    // goes out of scope.
    QObject::disconnect(c);
    return ok;
}

} // namespace zub
