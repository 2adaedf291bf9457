#pragma once
// A query of the data module: SQL text on one connection.
//  - As the source of a dataset it has named parameters whose values persist
//    until changed (one never set is NULL): select() runs the SQL with them.
//  - As a statement query, run() binds exactly the values it is given; a
//    placeholder without a value is an error that names it.
// Values always travel as bound parameters; the SQL text itself is only ever
// built from fixed pieces. Every statement runs under the connection's rules for
// a lost connection (see DbConnection).
#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zub {

class DbConnection;

class Query : public QObject {
    Q_OBJECT
public:
    Query(DbConnection *conn, const QString &name, QObject *parent = nullptr);

    DbConnection *connection() const { return m_conn; }

    // SQL text.
    void clear() { m_sql.clear(); }
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }

    // Persistent parameters (datasets): they keep the last value set; names are case-insensitive.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // Runs the SQL with the persistent parameters and returns the
    // positioned-before-first result. A read: repeated on a lost connection. Throws DbError.
    QSqlQuery select();

    // Runs a statement (a write) with exactly these values and returns the
    // number of affected rows. The query's own SQL text and persistent
    // parameters are neither used nor changed, so a dataset sharing the query
    // still opens with its own statement. Throws DbError.
    int run(const QString &sql, const QVariantMap &values = {});
    // Runs a reading statement with exactly these values, likewise. Throws DbError.
    QSqlQuery read(const QString &sql, const QVariantMap &values = {});
    // The key the connection's last insert gave an auto-increment column
    // (NULL when there is none). Run it in the insert's unit. Throws DbError.
    QVariant lastInsertId();

private:
    QVariantList boundValues(const QStringList &names, const QHash<QString, QVariant> &values, bool strict) const;

    DbConnection *m_conn;
    QString m_sql;
    QHash<QString, QVariant> m_params;
};

// Runs SQL with positional values on a connection; throws DbError.
QSqlQuery runSql(DbConnection *conn, const QString &sql, const QVariantList &values);

} // namespace zub
