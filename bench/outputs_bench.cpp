// Measures two heavy steps that follow a deposit run, on the bench data set,
// against their floors: the system invoices of the month's main payer at one
// of its places (launched again: each invoice checked, found and linked in a
// unit of its own) against the same statements sent by a bare QSqlQuery loop,
// and a year's list of work without a deposit date against the same statement
// read by a bare QSqlQuery. Both sides answer with what they left or read.
// Prints the medians and their ratios; exits 1 when the answers differ.
//
//   zubbench_outputs --host H --port P --user U --database D --month YYYY-MM [--reps N]
//   (the password comes from ZUB_BENCH_DB_PASS)
#include <QApplication>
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
#include "harness.h"
#include "statements.h"
#include "payout/deposit_run.h"
#include "payout/payout_data.h"
#include "payout/system_invoices.h"

namespace {

using Quiet = bench::SilentPrompts;

// Sends the statements as a bare QSqlQuery loop, reading every row of those
// that read. Returns the rows read.
int replay(QSqlDatabase db, const std::vector<bench::Statement> &statements)
{
    int rows = 0;
    for (const bench::Statement &st : statements) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(st.sql);
        for (int i = 0; ok && i < st.values.size(); ++i)
            q.bindValue(i, st.values[i]);
        if (!(ok && q.exec()))
            throw zub::DbError("replay: " + q.lastError().text());
        while (q.isSelect() && q.next())
            ++rows;
    }
    return rows;
}

// What a launch left in the month: the payer's invoices of the system and the
// work linked to an invoice.
QStringList launched(QSqlDatabase db, int payer, const QDate &month)
{
    QSqlQuery q(db);
    q.prepare("select (select count(*) from contnotas where tomador_id_cont = ? and compet_cont >= ? "
              "and compet_cont < ? and nota_do_sistema = 's'), "
              "(select count(*) from zubernacolo where id_prestador_pagador = ? and data >= ? and data < ? "
              "and zub_id_nota is not null)");
    for (const QVariant &v : {QVariant(payer), QVariant(month), QVariant(month.addMonths(1)), QVariant(payer),
                              QVariant(month), QVariant(month.addMonths(1))})
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        throw zub::DbError(q.lastError().text());
    return {QStringLiteral("%1 system invoices, %2 rows linked").arg(q.value(0).toInt()).arg(q.value(1).toInt())};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zub::AppSettings settings;
    QDate month;
    int reps = bench::kMinReps;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &a = args[i], &v = args[i + 1];
        if (a == "--host") settings.loginDb.host = v;
        else if (a == "--port") settings.loginDb.port = v.toInt();
        else if (a == "--user") settings.loginDb.user = v;
        else if (a == "--database") settings.loginDb.database = v;
        else if (a == "--month") month = QDate::fromString(v + "-01", "yyyy-MM-dd");
        else if (a == "--reps") reps = std::max(bench::kMinReps, v.toInt());
    }
    settings.loginDb.password = qEnvironmentVariable("ZUB_BENCH_DB_PASS");
    if (!month.isValid() || settings.loginDb.database.isEmpty()) {
        std::fprintf(stderr, "usage: zubbench_outputs --host H --port P --user U --database D --month YYYY-MM\n");
        return 2;
    }
    Quiet quiet;
    zub::setPrompts(&quiet);
    zub::settings() = settings;
    int status = 0;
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
        // Every statement of a launch, each invoice's unit (its start and its
        // commit) included: the floor commits as often as the program.
        std::vector<bench::Statement> statements;
        zub::DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &values, bool answered) {
            if (!answered)
                statements.push_back({sql, values, {}, -1});
        });
        zub::launchSystemInvoices(in);
        zub::DbConnection::setFaultHookForTests(nullptr);
        bench::Table table(reps, 1);
        bench::Row &launch = table.add(QStringLiteral("system invoices launched again / statements replayed"), 1.5);
        table.measure(launch,
                      {[&] { quiet.said.clear(); }, [&] { zub::launchSystemInvoices(in); },
                       // The launch's closing message aside, it says nothing.
                       [&] { return quiet.said.filter(QStringLiteral("error: ")) + launched(db, p.payer.id, month); },
                       nullptr},
                      {nullptr, [&] { replay(db, statements); }, [&] { return launched(db, p.payer.id, month); },
                       nullptr});
        launch.note = QStringLiteral("%1 invoices of payer %2 at %3, %4 statements a launch")
                          .arg(zub::DepositResult::list(zub::kGroupCompanies)->recordCount())
                          .arg(p.payer.id)
                          .arg(p.place(0))
                          .arg(statements.size());

        // A year's work without a deposit date.
        zub::ClientDataSet *list = zub::payoutData().cds_falta_dep;
        const QDate year(month.year(), 1, 1);
        list->setParam("ano_dep_inicio", year);
        list->setParam("ano_dep_fim", year.addYears(1));
        const zub::ParsedSql parsed = zub::parseNamedParams(list->sql());
        int floorRows = 0;
        bench::Row &missing = table.add(QStringLiteral("a year's work without a deposit date / bare QSqlQuery"), 1.5);
        table.measure(missing,
                      {nullptr,
                       [&] {
                           list->close();
                           list->open();
                       },
                       [&] { return QStringList{QString::number(list->recordCount())}; }, nullptr},
                      {nullptr, [&] { floorRows = replay(db, {{parsed.sql, {year, year.addYears(1)}, {}, -1}}); },
                       [&] { return QStringList{QString::number(floorRows)}; }, nullptr});
        missing.note = QStringLiteral("the year %1").arg(year.year());
        table.print();
        for (const QString &m : table.mismatches())
            std::fprintf(stderr, "outputs bench failed: the answers differ in %s\n", qPrintable(m));
        status = table.mismatches().isEmpty() ? 0 : 1;
        zub::dm = nullptr;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "bench failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    zub::setPrompts(nullptr);
    return status;
}
