/*
 * Helpers for the deposit statements. They build text fragments for the month, payer, places and
 * request filters and the bound values of a run. They also run a statement, read a first column,
 * open a dataset and insert rows in batches.
 */
#include "payout/deposit_sql.h"

#include <QSqlQuery>

#include "core/data/sqlparams.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"

namespace zub::deposit_sql {

namespace {

// The values that a dataset's statement names, as its persistent parameters.
QVariantMap only(const QString &sql, const QVariantMap &all)
{
    // Only names the statement contains are bound; a name missing from all is bound as an invalid
    // QVariant.
    QVariantMap used;
    for (const QString &name : parseNamedParams(sql).names)
        used.insert(name, all.value(name));
    return used;
}

} // namespace

QString month(const QString &column)
{
    return QStringLiteral("(%1 >= :mes_ini and %1 < :mes_fim)").arg(column);
}

QString payer() { return QStringLiteral(" and (id_prestador_pagador = :pagador) "); }

QString places(const QString &open)
{
    // The caller's open text must end where the first place is compared. The result closes the
    // parenthesis after :loc1 or loc_zub= :loc2 … or loc_zub= :loc7.
    QString s = open + QStringLiteral(":loc1");
    for (int i = 2; i <= 7; ++i)
        s += QStringLiteral(" or loc_zub= :loc%1").arg(i);
    return s + u')';
}

QString request(bool on) { return on ? QStringLiteral(" and dt_solic_nota= :dt_solic ") : QStringLiteral(" "); }

QVariantMap values(const DepositParams &p)
{
    QVariantMap v;
    v.insert("mes_ini", p.monthStart());
    v.insert("mes_fim", firstOfNextMonth(p.workDate));
    v.insert("pagador", QString::number(p.payer.id));
    for (int i = 0; i < 7; ++i)
        v.insert(QStringLiteral("loc%1").arg(i + 1), p.place(i).isNull() ? QStringLiteral("") : p.place(i));
    v.insert("dt_solic", p.requestDate.value_or(QDate()));
    v.insert("exige_lanc_ind", p.payer.exige_lanc_ind.isNull() ? QStringLiteral("") : p.payer.exige_lanc_ind);
    return v;
}

int exec(const QString &sql, const QVariantMap &values) { return dm->sqlq_zub->run(sql, values); }

void RowInserter::add(const QVariantMap &row)
{
    const QString n = QString::number(m_rows.size());
    QStringList names;
    for (int c = 0; c < m_columns.size(); ++c) {
        // Names are unique within a batch: the second row of three columns binds :r1_0, :r1_1 and
        // :r1_2. A column missing from row binds an invalid value.
        const QString name = QStringLiteral("r%1_%2").arg(n).arg(c);
        names << u':' + name;
        m_values.insert(name, row.value(m_columns[c]));
    }
    m_rows << u'(' + names.join(u',') + u')';
    // At 1000 pending rows the batch is written, so no statement carries more. flush empties both
    // lists, and numbering restarts at r0.
    if (m_rows.size() == 1000)
        flush();
}

void RowInserter::flush()
{
    if (m_rows.isEmpty())
        return;
    exec(QStringLiteral("insert into ") + m_table + QStringLiteral(" (") + m_columns.join(u',') +
             QStringLiteral(") values ") + m_rows.join(u','),
         m_values);
    m_rows.clear();
    m_values.clear();
}

QStringList texts(const QString &sql, const QVariantMap &values)
{
    QSqlQuery rows = dm->sqlq_zub->read(sql, values);
    QStringList out;
    while (rows.next())
        out << rows.value(0).toString();
    return out;
}

void open(ClientDataSet *ds, const QString &sql, const QVariantMap &values)
{
    // The dataset is closed and unfiltered before its statement changes, and only the parameters
    // the new statement names are set.
    ds->close();
    ds->clearFilter();
    ds->setSql(sql);
    const QVariantMap used = only(sql, values);
    for (auto it = used.begin(); it != used.end(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
}

} // namespace zub::deposit_sql
