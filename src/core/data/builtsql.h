#pragma once
// Statements built at run time from fixed pieces, with the values they bind: a
// list of placeholders, many rows in one insert, a dataset opened on a built
// statement, the first column of a listing. Values always travel bound; the
// pieces come from the statements file of the group that builds them.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zub {

class ClientDataSet;
class Query;

// "(:<prefix>0,:<prefix>1,...)": one named placeholder for each value, in
// order; the values go into `bound` under those names.
QString placeholderList(const QString &prefix, const QVariantList &values, QVariantMap &bound);

// Collects rows for one table and writes them through a statement query with
// one statement for every thousand ("insert into table (columns) values
// (...),(...)"), in the order they were added. Each row gives its values by
// column name.
class RowInserter {
public:
    RowInserter(Query *query, const QString &table, const QStringList &columns)
        : m_query(query), m_table(table), m_columns(columns)
    {
    }
    // Throws DbError when a thousand rows are written with it.
    void add(const QVariantMap &row);
    // Writes what is collected; call it once all rows are added. Throws DbError.
    void flush();

private:
    Query *m_query;
    QString m_table;
    QStringList m_columns;
    QStringList m_rows;
    QVariantMap m_values;
};

// Closes a dataset, drops its filter, gives it the statement and, of `values`,
// those its placeholders name, and opens it. Throws DbError.
void openOn(ClientDataSet *ds, const QString &sql, const QVariantMap &values);

// The first column of every row of a listing, as texts. Throws DbError.
QStringList firstColumn(Query *query, const QString &sql, const QVariantMap &values);

} // namespace zub
