/*
 * Builds SQL text out of named placeholders and keeps the values apart, bound by name. Rows for a
 * multi-row insert are numbered so their placeholder names never clash within one statement.
 * Statements run through Query, and a ClientDataSet is given only the values its statement names.
 */
#include "core/data/builtsql.h"

#include <QSqlQuery>

#include "core/data/dataset.h"
#include "core/data/query.h"
#include "core/data/sqlparams.h"

namespace zub {

QString placeholderList(const QString &prefix, const QVariantList &values, QVariantMap &bound)
{
    QStringList names;
    names.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Example: prefix "r2_" with three values gives "(:r2_0,:r2_1,:r2_2)" and bound keys r2_0,
        // r2_1 and r2_2, without the colon.
        const QString name = prefix + QString::number(i);
        names << u':' + name;
        bound.insert(name, values.at(i));
    }
    return u'(' + names.join(u',') + u')';
}

void RowInserter::add(const QVariantMap &row)
{
    QVariantList values;
    values.reserve(m_columns.size());
    for (const QString &column : m_columns)
        values << row.value(column);
    // The row's index in the batch makes the prefix, so row 0 uses r0_ names and row 1 uses r1_
    // names. A column missing from the row binds an invalid QVariant.
    m_rows << placeholderList(QStringLiteral("r%1_").arg(m_rows.size()), values, m_values);
    // At 1000 rows the batch is written and cleared, and numbering restarts at r0_.
    if (m_rows.size() == 1000)
        flush();
}

void RowInserter::flush()
{
    if (m_rows.isEmpty())
        return;
    m_query->run(QStringLiteral("insert into ") + m_table + QStringLiteral(" (") + m_columns.join(u',') +
                     QStringLiteral(") values ") + m_rows.join(u','),
                 m_values);
    m_rows.clear();
    m_values.clear();
}

void openOn(ClientDataSet *ds, const QString &sql, const QVariantMap &values)
{
    ds->close();
    ds->clearFilter();
    ds->setSql(sql);
    // Only names found in the statement are set; a name absent from values gets an invalid
    // QVariant.
    for (const QString &name : parseNamedParams(sql).names)
        ds->setParam(name, values.value(name));
    ds->open();
}

QStringList firstColumn(Query *query, const QString &sql, const QVariantMap &values)
{
    QSqlQuery rows = query->read(sql, values);
    QStringList out;
    while (rows.next())
        out << rows.value(0).toString();
    return out;
}

} // namespace zub
