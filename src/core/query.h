#pragma once
// A query of the data module: SQL text on one connection with named parameters
// whose values persist until changed (one never set is NULL). Values always
// travel as bound parameters; the SQL text itself is only ever built from fixed
// pieces.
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
    void setConnection(DbConnection *conn) { m_conn = conn; }

    // SQL text; stored multi-line SQL is joined with line breaks.
    void clear() { m_sql.clear(); }
    void add(const QString &line);
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }

    // Parameters keep the last value set; names are case-insensitive.
    void setParam(const QString &name, const QVariant &value);
    void setParams(const QVariantMap &values);
    QVariant param(const QString &name) const;
    // The parameters that the current SQL uses (comments excluded), in order of first use.
    QStringList paramNames() const;

    // Runs the SQL with the parameters in force and returns the positioned-before-first result.
    // Throws DbError.
    QSqlQuery select();
    // Runs a statement and returns the number of affected rows. Throws DbError.
    int execute();
    // Replaces the SQL, sets the given parameters and executes.
    int run(const QString &sql, const QVariantMap &params = {});
    int rowsAffected() const { return m_rowsAffected; }
    QVariant lastInsertId() const { return m_lastInsertId; }

private:
    QSqlQuery prepareAndRun();

    DbConnection *m_conn;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    int m_rowsAffected = 0;
    QVariant m_lastInsertId;
};

// Runs SQL with positional values on a connection; throws DbError. Shared by the
// queries and the dataset's apply.
QSqlQuery runSql(DbConnection *conn, const QString &sql, const QVariantList &values);

} // namespace zub
