#pragma once
// Runs the statements of the entry forms, with their named values, on a test
// database, and reads the rows back.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include "core/data/sqlparams.h"
#include "production/fee_common.h"
#include "support/testdb.h"

namespace zubtest {

inline QVariantList positional(const QString &sql, const QVariantMap &values, QString *plainSql)
{
    const zub::ParsedSql parsed = zub::parseNamedParams(sql);
    QVariantList list;
    for (const QString &name : parsed.names) {
        EXPECT_TRUE(values.contains(name)) << "no value for :" << name.toStdString();
        list << values.value(name);
    }
    *plainSql = parsed.sql;
    return list;
}

// Rows of a listing, each as its columns by name.
inline QList<QVariantMap> listRows(TestDatabases &dbs, const zub::fees::Statement &st)
{
    QString sql;
    const QVariantList values = positional(st.sql, st.values, &sql);
    QSqlQuery q(dbs.admin(dbs.clientDb()));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastQuery().toStdString() << ": " << q.lastError().text().toStdString();
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
        out << row;
    }
    return out;
}

// Runs a write; returns the rows affected.
inline int runWrite(TestDatabases &dbs, const QString &sql, const QVariantMap &values)
{
    QString plain;
    const QVariantList list = positional(sql, values, &plain);
    return dbs.exec(dbs.clientDb(), plain, list);
}

} // namespace zubtest
