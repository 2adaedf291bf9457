/*
 * Turns a finished deposit run into the report's input. readDepositResult copies the run's
 * parameters, maps each result list row by row through rowsOf, then queries the database twice:
 * once for the month's banks and once, in batches, for the register invoices that the group rows
 * point to. The invoice lookup reads the group rows, so they must be filled before it runs.
 */
#include "payout/deposit_report_source.h"

#include <QSqlQuery>

#include "core/data/builtsql.h"
#include "core/data/dataset.h"
#include "core/data/u_dm.h"
#include "payout/deposit_result.h"
#include "payout/payout_sql.h"

namespace zub {

namespace {

namespace sql = payout_sql;

// Invoices looked up by one statement, at most this many ids each.
constexpr int kIdsPerStatement = 1000;

QList<DepositReportBank> readBanks(const DepositParams &p)
{
    QList<DepositReportBank> banks;
    // The statement is joined from shared pieces in this order (head, month, payer, places, tail)
    // and bound with the run's values, so every named parameter in those pieces must be one that
    // DepositParams::values() supplies.
    const QString banksSql = QString::fromLatin1(sql::kReportBanksHead) + QString::fromLatin1(sql::kRunMonthOfData) +
                             QString::fromLatin1(sql::kRunPayer) + QString::fromLatin1(sql::kRunPlaces) +
                             QString::fromLatin1(sql::kReportBanksTail);
    QSqlQuery q = dm->sqlq_zub->read(banksSql, p.values());
    while (q.next())
        banks.append({q.value(0).toString(), q.value(1).toString()});
    return banks;
}

QHash<QString, DepositReportInvoice> readInvoices(const QList<DepositReportGroupInvoice> &rows)
{
    QVariantList ids;
    QSet<qlonglong> seen;
    // Ids keep their first-seen order. A zub_id_nota that does not parse as an integer, such as an
    // empty one, is skipped, and a repeated id is asked for once: rows 7, 7, x, 9 give ids 7 and
    // 9.
    for (const DepositReportGroupInvoice &r : rows) {
        bool ok = false;
        const qlonglong id = r.zub_id_nota.toLongLong(&ok);
        if (ok && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    QHash<QString, DepositReportInvoice> invoices;
    // Ids go in slices of kIdsPerStatement, so 2500 ids make three statements of 1000, 1000 and
    // 500. No ids make no statement, and the hash comes back empty.
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        QVariantMap values;
        // Each slice starts with an empty map; the returned text is appended to the statement and
        // the map holds what it binds.
        const QString listed = placeholderList(QStringLiteral("id"), ids.mid(from, kIdsPerStatement), values);
        QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(sql::kReportInvoices) + listed, values);
        while (q.next())
            invoices.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    }
    return invoices;
}

} // namespace

namespace {

// Every visible row of a list, in its order, through `read`.
template <typename Row, typename Read> QList<Row> rowsOf(const ClientDataSet &list, Read read)
{
    QList<Row> rows;
    rows.reserve(list.recordCount());
    // Rows are taken by position, from 0 up to recordCount.
    for (int i = 0; i < list.recordCount(); ++i)
        rows.append(read(list.rowAt(i)));
    return rows;
}

} // namespace

QList<DepositReportProfessional> professionalRows(const ClientDataSet &list)
{
    return rowsOf<DepositReportProfessional>(list, [](const ClientDataSet::RowRef &r) {
        return DepositReportProfessional{r.text("nome"),    r.text("cpf"),      r.text("nom_banco"),
                                         r.text("banco"),   r.text("agencia"),  r.text("conta"),
                                         r.text("deposito"), r.text("r_social"), r.text("cnpj_prest"),
                                         r.text("data_deposito")};
    });
}

QList<DepositReportGroupInvoice> groupInvoiceRows(const ClientDataSet &list)
{
    return rowsOf<DepositReportGroupInvoice>(list, [](const ClientDataSet::RowRef &r) {
        return DepositReportGroupInvoice{r.text("r_social_zub"), r.text("nome"),         r.text("n_banco"),
                                         r.text("ag"),           r.text("cc"),           r.text("cnpj_prest"),
                                         r.text("nota"),         r.text("liquido_nota"), r.text("zub_id_nota"),
                                         r.text("dt_solic_nota"), r.text("banco"),       r.text("agencia"),
                                         r.text("conta"),        r.text("soma_para_deposito"),
                                         r.text("tx_total_ate_medico")};
    });
}

QList<DepositReportOutsideInvoice> outsideInvoiceRows(const ClientDataSet &list)
{
    return rowsOf<DepositReportOutsideInvoice>(list, [](const ClientDataSet::RowRef &r) {
        return DepositReportOutsideInvoice{r.text("r_social_zub"), r.text("nome"),       r.text("n_banco"),
                                           r.text("ag"),           r.text("cc"),         r.text("cnpj_prest"),
                                           r.text("nota"),         r.text("liquido_nota"), r.text("empresa_do_grupo")};
    });
}

void readDepositResult(const DepositResult &result, DepositReportInput &in)
{
    const DepositParams &p = result.params;
    in.payerId = QString::number(p.payer.id);
    in.exige_lanc_ind = p.payer.exige_lanc_ind;
    in.places.clear();
    // Exactly seven places are copied. place(i) gives a null string past the end of params.places,
    // so a run with two places yields two texts and five null entries.
    for (int i = 0; i < 7; ++i)
        in.places << p.place(i);
    in.mes_trabalho = p.monthText();
    in.requestDateChecked = p.requestDate.has_value();
    // Without a request date, the flag is false and the date is an invalid QDate.
    in.requestDate = p.requestDate.value_or(QDate());
    in.professionals = professionalRows(*DepositResult::list(kPerProfessional));
    in.groupInvoices = groupInvoiceRows(*DepositResult::list(kGroupCompanies));
    in.outsideInvoices = outsideInvoiceRows(*DepositResult::list(kOutsideCompanies));
    in.banks = readBanks(p);
    // Must follow the group rows above, whose zub_id_nota values it looks up.
    in.invoices = readInvoices(in.groupInvoices);
}

} // namespace zub
