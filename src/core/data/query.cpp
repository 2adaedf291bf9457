/*
 * Runs SQL on a DbConnection in two ways. runSql takes positional values and picks read or write
 * from the statement's first word. The Query methods first turn ":name" placeholders into '?' with
 * parseNamedParams, then boundValues lines the values up in placeholder order. select() reads the
 * persistent parameters leniently, so a name never set binds NULL. run() and read() use a per-call
 * map strictly, so a missing name throws DbError. Keys are lower-cased both when stored and when
 * looked up.
 */
#include "core/data/query.h"

#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/sqlparams.h"

namespace zub {

namespace {
// A text value is a text, also when it is empty: the driver would send an
// empty string without data as NULL.
QVariant bindable(QVariant v)
{
    // Only a null QString is replaced; an invalid QVariant, such as an unset parameter, still
    // binds as NULL.
    if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}
} // namespace

QSqlQuery runSql(DbConnection *conn, const QString &sql, const QVariantList &values)
{
    // Eight characters cover the longest prefix tested ("explain", "(select"). For example, "
    // SELECT id" becomes "select i" and is a read. A statement starting with "with" or with a
    // comment is sent as a write.
    const QString head = sql.trimmed().left(8).toLower();
    const bool reads = head.startsWith(QLatin1String("select")) || head.startsWith(QLatin1String("show")) ||
                       head.startsWith(QLatin1String("explain")) || head.startsWith(QLatin1String("(select"));
    return conn->exec(sql, values, reads ? SqlKind::Read : SqlKind::Write);
}

Query::Query(DbConnection *conn, const QString &name, QObject *parent) : QObject(parent), m_conn(conn)
{
    setObjectName(name);
}

// Storing under the lower-cased name means setParam("Login") and param("LOGIN") reach the same
// entry.
void Query::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toLower(), value); }

QVariant Query::param(const QString &name) const { return m_params.value(name.toLower()); }

// Yields one value per placeholder, so a name used twice, as in [id, ID], binds the same value
// twice.
QVariantList Query::boundValues(const QStringList &names, const QHash<QString, QVariant> &values, bool strict) const
{
    QVariantList out;
    out.reserve(names.size());
    for (const QString &n : names) {
        const auto it = values.constFind(n.toLower());
        if (it == values.constEnd()) {
            if (strict)
                throw DbError(QStringLiteral("O parâmetro :%1 do comando de %2 não recebeu valor.")
                                  .arg(n, objectName()));
            out << QVariant(); // a persistent parameter never set is NULL
            continue;
        }
        out << bindable(*it);
    }
    return out;
}

QSqlQuery Query::select()
{
    // Parsed on every call; m_sql itself keeps its ":name" form.
    const ParsedSql p = parseNamedParams(m_sql);
    return m_conn->exec(p.sql, boundValues(p.names, m_params, false), SqlKind::Read);
}

namespace {
// QVariantMap iterates in key order, and uppercase sorts first. So with keys "Id" and "id", the
// value of "id" is inserted last and wins.
QHash<QString, QVariant> lowerKeys(const QVariantMap &values)
{
    QHash<QString, QVariant> out;
    out.reserve(values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}
} // namespace

int Query::run(const QString &sql, const QVariantMap &values)
{
    const ParsedSql p = parseNamedParams(sql);
    return m_conn->exec(p.sql, boundValues(p.names, lowerKeys(values), true), SqlKind::Write).numRowsAffected();
}

QSqlQuery Query::read(const QString &sql, const QVariantMap &values)
{
    const ParsedSql p = parseNamedParams(sql);
    return m_conn->exec(p.sql, boundValues(p.names, lowerKeys(values), true), SqlKind::Read);
}

QVariant Query::lastInsertId()
{
    // Goes through read() on m_conn, so it asks the same connection that ran the insert.
    QSqlQuery q = read(QStringLiteral("select last_insert_id()"));
    // An empty result gives an invalid QVariant, that is, NULL.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace zub
