#include "core/data/unitlock.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <stdexcept>

#include "core/data/connection.h"
#include "core/data/dberror.h"

namespace zub {

namespace {
int g_waitSeconds = 5;
constexpr int kMaxNameLength = 64; // the server's limit for a lock name
} // namespace

int unitLockWaitSeconds() { return g_waitSeconds; }
void setUnitLockWaitSeconds(int seconds) { g_waitSeconds = seconds; }

QString unitLockName(DbConnection *conn, const QString &key)
{
    // Lock names are shared by every database of the server: the database's
    // name keeps two contracts on one server apart.
    const QString name = QStringLiteral("zub/") + conn->settings().database + u'/' + key;
    if (name.size() <= kMaxNameLength)
        return name;
    return QStringLiteral("zub/") +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(56));
}

void lockForUnit(DbConnection *conn, const QString &key, const QString &busyText)
{
    if (!conn->inUnit())
        throw std::logic_error("lockForUnit outside a unit of work");
    if (conn->unitStatements() > 0)
        throw std::logic_error("lockForUnit after the unit ran a statement");
    const QString name = unitLockName(conn, key);
    QSqlQuery q = conn->exec(QStringLiteral("SELECT GET_LOCK(?, ?)"), {name, g_waitSeconds}, SqlKind::Read);
    const QVariant got = q.next() ? q.value(0) : QVariant();
    if (got.isNull())
        throw DbError(QStringLiteral("O banco de dados não concedeu a trava ") + key + u'.');
    if (got.toInt() != 1)
        throw DbError(busyText, 0, DbError::Kind::Busy);
    conn->onUnitEnd([conn, name](DbConnection::Outcome) {
        // A connection that was lost took its locks with it.
        if (conn->isConnected())
            conn->exec(QStringLiteral("DO RELEASE_LOCK(?)"), {name}, SqlKind::Read);
    });
}

} // namespace zub
