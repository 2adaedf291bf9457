// Measures the listings of the production screens on the generated data set:
// the anesthetists' daily-rate search, the on-call month list, the production
// query, the three earnings searches and the clinical-staff lists. Each runs
// through the program's dataset (bound statement, every row cached with its
// typed fields) and through its floor, a bare QSqlQuery loop over the same
// statement, alternately; the table shows the medians, their ratio and the
// rows read, and the run fails when both sides did not read the same rows.
// Then EXPLAIN of each statement shows the index it goes through.
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/base/helpers.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/data/sqlparams.h"
#include "production/anest_fees.h"
#include "production/oncall_fees.h"
#include "harness.h"
#include "production/production_queries.h"

namespace {

using zub::fees::Statement;
namespace pq = zub::production_queries;

// Settings read from the command line: where to connect, which month to measure, and how many
// alternating repetitions each row gets.
struct Options {
    zub::DbSettings db;
    QDate month;
    int reps = bench::kMinReps;
};

// Reads flag and value pairs; unknown flags are skipped, and --reps below bench::kMinReps is
// raised to it. --month takes YYYY-MM and gets "-01" appended, so the month becomes its first day.
Options parse(const QStringList &args)
{
    Options o;
    // The password comes only from the environment, never from the arguments.
    o.db.password = qEnvironmentVariable("ZUB_BENCH_DB_PASS");
    // Steps two at a time from index 1, and i + 1 < size guarantees each flag has a value; a flag
    // left last without one is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &a = args[i], &v = args[i + 1];
        if (a == "--host") o.db.host = v;
        else if (a == "--port") o.db.port = v.toInt();
        else if (a == "--user") o.db.user = v;
        else if (a == "--database") o.db.database = v;
        else if (a == "--month") o.month = QDate::fromString(v + "-01", "yyyy-MM-dd");
        else if (a == "--reps") o.reps = std::max(bench::kMinReps, v.toInt());
    }
    // Host, database and a valid month are required; port and user may stay at their DbSettings
    // defaults. A missing or badly formed month fails QDate::isValid.
    if (o.db.host.isEmpty() || o.db.database.isEmpty() || !o.month.isValid()) {
        std::fprintf(stderr, "usage: zubbench_production --host H --port P --user U --database D --month YYYY-MM "
                             "[--reps N] (password in ZUB_BENCH_DB_PASS)\n");
        // Status 2 separates a usage error from a failed bench, which returns 1.
        std::exit(2);
    }
    return o;
}

// First column of the first row. On a failed exec or an empty result it returns an invalid
// QVariant without throwing, so a later lookup that binds it binds null.
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// The floor: the statement through a bare QSqlQuery, every value read.
int bare(QSqlDatabase db, const Statement &st)
{
    // parseNamedParams turns the statement's named parameters into positional ones; the values are
    // then bound in the order p.names lists them.
    const zub::ParsedSql p = zub::parseNamedParams(st.sql);
    QSqlQuery q(db);
    // Forward-only lets the driver walk the result once without keeping rows for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(p.sql))
        throw zub::DbError(q.lastError().text());
    for (const QString &n : p.names)
        q.addBindValue(st.values.value(n));
    if (!q.exec())
        throw zub::DbError(q.lastError().text());
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        // Each value is fetched so the floor pays for reading every field, as the dataset does
        // when it caches every typed field; without this only row stepping would be timed.
        for (int c = 0; c < cols; ++c)
            q.value(c);
        ++rows;
    }
    // This count is set against the dataset's recordCount as the answer both sides must agree on.
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Options opt = parse(app.arguments());
    try {
        // Every connection or statement failure raised as zub::DbError from here on ends in the
        // catch below.
        zub::DbConnection conn(QStringLiteral("bench"));
        conn.setSettings(opt.db);
        conn.connect();
        QSqlDatabase db = conn.database();
        // The month is the half-open range [first, next), which is what the "data >= ? and data <
        // ?" filters below expect.
        const QDate first = opt.month, next = opt.month.addMonths(1);

        // The month's busiest payer, one of its places and professionals, and
        // a company paid in the month after.
        const QVariant payer = scalar(db, "select id_prestador_pagador from zubernacolo where data >= ? and data < ? "
                                          "group by id_prestador_pagador order by count(*) desc limit 1",
                                      {first, next});
        // The payer's most used place in the month; it becomes an empty string if the payer lookup
        // found nothing.
        const QString place = scalar(db, "select loc_zub from zubernacolo where data >= ? and data < ? and "
                                         "id_prestador_pagador = ? group by loc_zub order by count(*) desc limit 1",
                                     {first, next, payer})
                                  .toString();
        // Any professional of that payer in the month: the statement has no order, so which one
        // depends on the server.
        const QVariant prof = scalar(db, "select id_nome from zubernacolo where data >= ? and data < ? and "
                                         "id_prestador_pagador = ? and id_nome is not null limit 1",
                                     {first, next, payer});
        // The name feeds the searches that match professionals by name rather than by number.
        const QString profName = scalar(db, "select nome from medicos where numero = ?", {prof}).toString();
        // The company with most deposits in the month after the measured one, since deposits
        // follow the work.
        const QVariant company = scalar(db, "select id_prest_zub from zubernacolo where data_deposito >= ? and "
                                            "data_deposito < ? group by id_prest_zub order by count(*) desc limit 1",
                                        {next, next.addMonths(1)});
        // An inclusive deposit range for the earnings searches: from the first day of the next
        // month to the day before the month after it, so a 30-day month runs from day 1 to day 30.
        const QDate depFrom = next, depTo = next.addMonths(1).addDays(-1);

        pq::ProductionSearch ps;
        ps.date = first;
        ps.payerId = payer;
        ps.everyProfessional = true;
        ps.place1 = place;
        // The anesthetists' search is made on the tenth day of the month (first plus 9), with the
        // same place given for both of its place fields.
        const zub::anest_fees::SearchInput anest{first.addDays(9), payer, profName, place, place};

        // Each statement is built once and used both for timing and for EXPLAIN, so the plan shown
        // is the plan of the statement measured.
        const QList<QPair<QString, Statement>> ops = {
            {"anesthetists: daily-rate rows of the month", zub::anest_fees::statement(
                                                               zub::anest_fees::Listing::DailyRateRows, anest)},
            {"anesthetists: daily-rate totals", zub::anest_fees::statement(
                                                    zub::anest_fees::Listing::DailyRateTotals, anest)},
            {"on-call: a professional's month at a place",
             zub::oncall_fees::monthList({first, profName, place, payer})},
            {"production query: sums of a payer's month", pq::productionSums(ps)},
            {"production query: rows of a payer's month", pq::productionRows(ps)},
            {"earnings by company, a month of deposits", pq::earningsByCompany({depFrom, depTo, false, true, {}})},
            {"earnings of a professional, a month", pq::earningsOfProfessional({depFrom, depTo, prof, ""})},
            {"earnings of a company's professionals",
             pq::earningsOfCompanyProfessionals({depFrom, depTo, company, true})},
            {"clinical staff of a payer's month", pq::clinicalStaff(first, payer)},
            {"ethics committee of a payer", pq::ethicsCommittee(payer)},
            {"staff that joined since six months before", pq::staffJoined(payer, first.addMonths(-6), first)},
            {"staff that left since six months before", pq::staffLeft(payer, first.addMonths(-6), first)},
        };

        // The picks are printed so a run can be repeated against the same rows.
        std::printf("Month %s, payer %s, place %s, professional %s, company %s\n",
                    qPrintable(first.toString("yyyy-MM")), qPrintable(payer.toString()), qPrintable(place),
                    qPrintable(prof.toString()), qPrintable(company.toString()));
        bench::Table table(opt.reps, 1);
        for (const auto &[label, st] : ops) {
            // A new query and dataset for each statement, so nothing opened for one listing
            // carries over to the next.
            zub::Query query(&conn, QStringLiteral("m_sq_bench"));
            zub::ClientDataSet ds(&query, QStringLiteral("cds_bench"));
            ds.setSql(st.sql);
            for (auto it = st.values.cbegin(); it != st.values.cend(); ++it)
                ds.setParam(it.key(), it.value());
            // Both sides must read the same rows.
            int rows = 0;
            // The row's goal: the program's median may be at most 1.5 times the floor's.
            bench::Row &row = table.add(label + QStringLiteral(" / its statement bare"), 1.5);
            // The first argument is the program side and the second its floor; the third lambda of
            // each gives the answer the two are compared on.
            table.measure(row,
                          {nullptr,
                           [&] {
                               // Closing first makes every repetition run the statement again
                               // instead of finding the dataset already open.
                               ds.close();
                               ds.open();
                           },
                           [&] { return QStringList{QString::number(ds.recordCount())}; }, nullptr},
                          {nullptr, [&] { rows = bare(db, st); }, [&] { return QStringList{QString::number(rows)}; },
                           nullptr});
            // The note takes its count from the last floor run.
            row.note = QStringLiteral("%1 rows").arg(rows);
        }
        table.print();
        // Differing answers are reported but do not stop the run; EXPLAIN is still printed and the
        // status is set at the end.
        const QStringList differ = table.mismatches();
        for (const QString &m : differ)
            std::fprintf(stderr, "production bench failed: the answers differ in %s\n", qPrintable(m));

        std::printf("\nEXPLAIN:\n");
        for (const auto &[label, st] : ops) {
            const zub::ParsedSql p = zub::parseNamedParams(st.sql);
            QSqlQuery q(db);
            // EXPLAIN goes through the same parsing and binds as the measured run.
            q.prepare("EXPLAIN " + p.sql);
            for (const QString &n : p.names)
                q.addBindValue(st.values.value(n));
            std::printf("  %s\n", qPrintable(label));
            // A statement that cannot be explained is reported and the others are still shown.
            if (!q.exec()) {
                std::printf("      cannot explain: %s\n", qPrintable(q.lastError().text()));
                continue;
            }
            // Columns are found by name; a column the server does not return gives index -1, which
            // reads as an invalid value and prints as empty text.
            const QSqlRecord r = q.record();
            while (q.next())
                std::printf("      %s %s key=%s rows=%s %s\n", qPrintable(q.value(r.indexOf("table")).toString()),
                            qPrintable(q.value(r.indexOf("type")).toString()),
                            qPrintable(q.value(r.indexOf("key")).toString()),
                            qPrintable(q.value(r.indexOf("rows")).toString()),
                            qPrintable(q.value(r.indexOf("Extra")).toString()));
        }
        // Exit 1 only after the plans are printed, so a failing run still shows them.
        if (!differ.isEmpty())
            return 1;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "bench failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
