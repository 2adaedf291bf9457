/*
 * Runs SQL on a connection and turns every failure into a DbError. Query accumulates SQL text and
 * a parameter map keyed by lower-case name. prepareAndRun parses the named parameters, builds
 * positional values in order of occurrence and calls runSql. It records rows affected and the last
 * insert id. select returns the live result; execute finishes it and returns the count.
 */
#include "core/query.h"

#include <QSqlError>

#include "core/connection.h"
#include "core/dberror.h"
#include "core/sqlparams.h"

namespace zub {

QSqlQuery runSql(DbConnection *conn, const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = conn->database();
    QSqlQuery q(db);
    // A forward-only result can be read once, front to back.
    q.setForwardOnly(true);
    bool ok;
    // With no values the text runs directly, without a prepare step.
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        // The database's own text is preferred over Qt's. The error code is
        // nativeErrorCode().toInt(), which is 0 when the code is not numeric.
        QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        throw DbError(text, e.nativeErrorCode().toInt());
    }
    return q;
}

Query::Query(DbConnection *conn, const QString &name, QObject *parent) : QObject(parent), m_conn(conn)
{
    setObjectName(name);
}

void Query::add(const QString &line)
{
    // The break goes only between lines, so the first add leaves no leading newline.
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
}

void Query::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toLower(), value); }

void Query::setParams(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        setParam(it.key(), it.value());
}

QVariant Query::param(const QString &name) const { return m_params.value(name.toLower()); }

QStringList Query::paramNames() const
{
    QStringList out;
    // Repeats are removed case-insensitively and the first spelling is kept: ":Cod … :cod" gives
    // ["Cod"].
    for (const QString &n : parseNamedParams(m_sql).names)
        if (!out.contains(n, Qt::CaseInsensitive))
            out << n;
    return out;
}

QSqlQuery Query::prepareAndRun()
{
    const ParsedSql p = parseNamedParams(m_sql);
    QVariantList values;
    values.reserve(p.names.size());
    // Each occurrence gets its own positional value, so a name used twice is bound twice.
    for (const QString &n : p.names) {
        QVariant v = m_params.value(n.toLower());
        // A text value is a text, also when it is empty: the driver would send an
        // empty string without data as NULL. A parameter never set stays NULL.
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
            v = QVariant(QStringLiteral(""));
        values << v;
    }
    QSqlQuery q = runSql(m_conn, p.sql, values);
    m_rowsAffected = q.numRowsAffected();
    m_lastInsertId = q.lastInsertId();
    return q;
}

QSqlQuery Query::select() { return prepareAndRun(); }

int Query::execute()
{
    QSqlQuery q = prepareAndRun();
    // finish releases the result set; the counts were already saved in prepareAndRun.
    q.finish();
    return m_rowsAffected;
}

int Query::run(const QString &sql, const QVariantMap &params)
{
    // setParams merges, so parameters set earlier and not named in params keep their values.
    m_sql = sql;
    setParams(params);
    return execute();
}

} // namespace zub
