#pragma once
// The conditions that every statement of the deposit run shares, as fixed SQL
// pieces with named placeholders, and the values they bind:
//   :mes_ini, :mes_fim   the work month as a date range (with the payer, one range
//                        of the index pagador_data_loc)
//   :pagador             the payer's id as text
//   :loc1 ... :loc7      places 1 to 7
//   :dt_solic            the request date, when that filter is on
//   :exige_lanc_ind      the payer's individual-launch flag
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zub {

class ClientDataSet;
struct DepositParams;

namespace deposit_sql {

// "(column >= :mes_ini and column < :mes_fim)"
QString month(const QString &column);
// " and (id_prestador_pagador = :pagador) "
QString payer();
// open + ":loc1 or loc_zub= :loc2 ... or loc_zub= :loc7)"; open ends in "loc_zub= ".
QString places(const QString &open);
// " and dt_solic_nota= :dt_solic " when the filter is on, else one blank.
QString request(bool on);

// Every value above for one run.
QVariantMap values(const DepositParams &p);

// Runs a statement through the general statement query with the values its
// placeholders name; returns the rows affected. Throws DbError.
int exec(const QString &sql, const QVariantMap &values);
// Collects rows for one table and writes them with one statement for every
// thousand ("insert into table (columns) values (...),(...)"), in the order
// they were added. Each row gives its values by column name.
class RowInserter {
public:
    RowInserter(const QString &table, const QStringList &columns) : m_table(table), m_columns(columns) {}
    void add(const QVariantMap &row);
    // Writes what is collected; call it once all rows are added. Throws DbError.
    void flush();

private:
    QString m_table;
    QStringList m_columns;
    QStringList m_rows;
    QVariantMap m_values;
};
// The first column of every row of a listing, as texts. Throws DbError.
QStringList texts(const QString &sql, const QVariantMap &values);
// Closes a dataset, drops its filter, gives it the statement and the values its
// placeholders name, and opens it. Throws DbError.
void open(ClientDataSet *ds, const QString &sql, const QVariantMap &values);

} // namespace deposit_sql
} // namespace zub
