// Measures two heavy steps that follow a deposit run, on the bench data set,
// against their floors: the system invoices of the month's main payer at one
// of its places (launched again: each invoice checked, found and linked in a
// unit of its own) against the same statements sent by a bare QSqlQuery loop,
// and a year's list of work without a deposit date against the same statement
// read by a bare QSqlQuery. Prints the medians and their ratios.
//
//   zubbench_outputs --host H --port P --user U --database D --month YYYY-MM [--reps N]
//   (the password comes from ZUB_BENCH_DB_PASS)
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/prompts.h"
#include "silentprompts.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/sqlparams.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"
#include "payout/payout_data.h"
#include "payout/system_invoices.h"

namespace {

using Quiet = bench::SilentPrompts;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F> double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

using Statements = std::vector<std::pair<QString, QVariantList>>;

void replay(QSqlDatabase db, const Statements &statements, QHash<QString, double> *times = nullptr)
{
    for (const auto &[sql, values] : statements) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!(ok && q.exec()))
            throw zub::DbError("replay: " + q.lastError().text());
        while (q.isSelect() && q.next()) {
        }
        if (times)
            (*times)[sql.left(60)] += double(t.nsecsElapsed()) / 1e6;
    }
}

void print(const char *what, const std::vector<double> &program, const std::vector<double> &floor)
{
    const double p = median(program), f = median(floor);
    std::printf("%-62s %9.1f ms %9.1f ms  %5.2f\n", what, p, f, f > 0 ? p / f : 0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zub::AppSettings settings;
    QDate month;
    int reps = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &a = args[i], &v = args[i + 1];
        if (a == "--host") settings.loginDb.host = v;
        else if (a == "--port") settings.loginDb.port = v.toInt();
        else if (a == "--user") settings.loginDb.user = v;
        else if (a == "--database") settings.loginDb.database = v;
        else if (a == "--month") month = QDate::fromString(v + "-01", "yyyy-MM-dd");
        else if (a == "--reps") reps = std::max(1, v.toInt());
    }
    settings.loginDb.password = qEnvironmentVariable("ZUB_BENCH_DB_PASS");
    if (!month.isValid() || settings.loginDb.database.isEmpty()) {
        std::fprintf(stderr, "usage: zubbench_outputs --host H --port P --user U --database D --month YYYY-MM\n");
        return 2;
    }
    Quiet quiet;
    zub::setPrompts(&quiet);
    zub::settings() = settings;
    try {
        zub::Tdm dm(settings);
        zub::dm = &dm;
        QSqlDatabase db = dm.my_conexao_med->database();

        // The month's main payer (of those that launch invoices), and a place and
    // request date of its work.
        QSqlQuery q(db);
        q.prepare("select id_prestador_pagador, loc_zub, dt_solic_nota, count(*) n from zubernacolo where data >= ? "
                  "and data < ? and dt_solic_nota is not null and id_prestador_pagador not in ('19', '114') "
                  "group by id_prestador_pagador, loc_zub, dt_solic_nota "
                  "order by n desc limit 1");
        q.addBindValue(month);
        q.addBindValue(month.addMonths(1));
        if (!q.exec() || !q.next())
            throw zub::DbError("no work with a request date in the month");
        dm.cds_cad_emp->open();
        if (!dm.cds_cad_emp->locate("id_prest", q.value(0).toInt()))
            throw zub::DbError("the payer is not registered");
        zub::DepositParams p;
        p.payer = zub::DepositPayer::fromCurrentRow(dm.cds_cad_emp);
        p.workDate = month.addDays(9);
        p.places = {q.value(1).toString(), "", "", "", "", "", ""};
        p.requestDate = q.value(2).toDate();
        p.modo = "p";
        p.login = "bench";
        if (zub::runDepositList(p) != zub::DepositOutcome::Ran)
            throw zub::DbError("the deposit run did not run: " + quiet.last);

        // The first launch writes the invoices; the next ones find and link them.
        const zub::SystemInvoiceInput in{QStringLiteral("bench"), month, {}};
        zub::launchSystemInvoices(in);
        Statements statements;
        zub::DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &values, bool answered) {
            if (!answered)
                statements.emplace_back(sql, values);
        });
        zub::launchSystemInvoices(in);
        zub::DbConnection::setFaultHookForTests(nullptr);
        std::vector<double> program, floor;
        for (int r = 0; r < reps; ++r) {
            program.push_back(timed([&] { zub::launchSystemInvoices(in); }));
            floor.push_back(timed([&] { replay(db, statements); }));
        }
        if (qEnvironmentVariableIsSet("ZUB_BENCH_SLOWEST")) {
            QHash<QString, double> times;
            replay(db, statements, &times);
            for (auto it = times.begin(); it != times.end(); ++it)
                std::fprintf(stderr, "%9.1f ms  %s\n", it.value(), qPrintable(it.key().simplified()));
        }
        std::printf("%d invoices of payer %d at %s, %zu statements a launch\n",
                    zub::DepositResult::list(zub::kGroupCompanies)->recordCount(), p.payer.id, qPrintable(p.place(0)),
                    statements.size());
        print("system invoices launched again / statements replayed", program, floor);

        // A year's work without a deposit date.
        zub::ClientDataSet *list = zub::payoutData().cds_falta_dep;
        const QDate year(month.year(), 1, 1);
        list->setParam("ano_dep_inicio", year);
        list->setParam("ano_dep_fim", year.addYears(1));
        const zub::ParsedSql parsed = zub::parseNamedParams(list->sql());
        program.clear();
        floor.clear();
        int rows = 0;
        for (int r = 0; r < reps; ++r) {
            program.push_back(timed([&] {
                list->close();
                list->open();
                rows = list->recordCount();
            }));
            floor.push_back(timed([&] {
                replay(db, {{parsed.sql, {year, year.addYears(1)}}});
            }));
        }
        std::printf("%d rows without a deposit date in %d\n", rows, year.year());
        print("a year's work without a deposit date / bare QSqlQuery", program, floor);
        zub::dm = nullptr;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "bench failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    zub::setPrompts(nullptr);
    return 0;
}
