// Measures two heavy steps of the payout on the bench data set against their
// floors:
//  - the year's work without a deposit date (of the year with most), the program's list against its
//    statement read by a bare QSqlQuery (every row compared);
//  - the system invoices of a month launched for the first time (each invoice
//    checked, written and linked in a unit of its own) against the statements
//    of a first launch replayed by a bare QSqlQuery loop, each side answering
//    with the invoices and links it wrote.
// A launch commits, and so does the deposit run it needs, so both work on a
// payer of the bench's own: a copy of the month's main payer and of its month's
// work, made before and removed after, with the month's withholdings (which
// the run rewrites for every payer) put back as they were. Every sample starts
// from the month before any launch. The statements of the list's open and of
// the launch are counted against the number their screens ask for, the list's
// on its year and on the year's last half month, the launch's on the month's
// biggest request and on a smaller one (statement_count.h). Then the statement
// check judges every statement of the list, the run and the launch, under
// their screens' names. Exits 1 when the answers differ, a ratio is over its
// goal, a click sends more statements than it may or a statement reads over
// its limit.
//
//   zubbench_outputs --host H --port P --user U --database D --month YYYY-MM [--reps N]
//   (the password comes from ZUB_BENCH_DB_PASS)
#include <QApplication>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/sqlparams.h"
#include "core/data/u_dm.h"
#include "floor.h"
#include "harness.h"
#include "payout/deposit_run.h"
#include "payout/payout_data.h"
#include "payout/system_invoices.h"
#include "silentprompts.h"
#include "statement_check.h"
#include "statement_count.h"
#include "statements.h"

namespace {

using Quiet = bench::SilentPrompts;
using bench::firstValue;

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw zub::DbError(sql.left(80) + QStringLiteral(": ") + q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw zub::DbError(sql.left(80) + QStringLiteral(": ") + q.lastError().text());
    return q;
}

// Sends the statements as a bare QSqlQuery loop, reading every row of those
// that read.
void replay(QSqlDatabase db, const std::vector<bench::Statement> &statements)
{
    for (const bench::Statement &st : statements) {
        QSqlQuery q = run(db, st.sql, st.values);
        while (q.isSelect() && q.next())
            for (int c = 0; c < q.record().count(); ++c)
                (void)q.value(c);
    }
}

// The columns of a table but one, joined for a statement.
QStringList columnsOf(QSqlDatabase db, const QString &table, const QString &but)
{
    QSqlQuery q = run(db,
                      QStringLiteral("select column_name from information_schema.columns where table_schema = "
                                     "database() and table_name = ? and column_name <> ? order by ordinal_position"),
                      {table, but});
    QStringList out;
    while (q.next())
        out << u'`' + q.value(0).toString() + u'`';
    return out;
}

// The payer of the bench's own: a copy of a payer and of its month's work.
struct CopyPayer {
    QSqlDatabase db;
    int id = 0;
    QDate month;
    std::vector<QVariantList> withholdings; // the month's rows as they were

    CopyPayer(QSqlDatabase d, int payer, const QDate &m) : db(d), month(m)
    {
        const QStringList cols = columnsOf(db, QStringLiteral("prestador"), QStringLiteral("id_prest"));
        QStringList from = cols;
        from[from.indexOf(QStringLiteral("`r_social`"))] = QStringLiteral("concat(left(r_social, 40), ' (medição)')");
        run(db, QStringLiteral("insert into prestador (%1) select %2 from prestador where id_prest = ?")
                    .arg(cols.join(u','), from.join(u',')),
            {payer});
        id = firstValue(db, QStringLiteral("select last_insert_id()")).toInt();
        const QStringList zcols = columnsOf(db, QStringLiteral("zubernacolo"), QStringLiteral("numero"));
        QStringList zfrom = zcols;
        zfrom[zfrom.indexOf(QStringLiteral("`id_prestador_pagador`"))] = QStringLiteral("?");
        zfrom[zfrom.indexOf(QStringLiteral("`zub_id_nota`"))] = QStringLiteral("null");
        run(db,
            QStringLiteral("insert into zubernacolo (%1) select %2 from zubernacolo where id_prestador_pagador = ? "
                           "and data >= ? and data < ?")
                .arg(zcols.join(u','), zfrom.join(u',')),
            {QString::number(id), QString::number(payer), month, month.addMonths(1)});
        QSqlQuery w = run(db,
                          QStringLiteral("select id_prest_ret, id_prest, compet_ret, p_prest_ret from prestador_ret "
                                         "where (compet_ret >= ? and compet_ret < ?) or compet_ret = '0000-00-00'"),
                          {month, month.addMonths(1)});
        while (w.next())
            withholdings.push_back({w.value(0), w.value(1), w.value(2), w.value(3)});
    }
    // The month before any launch: no invoice of the copy, no row linked.
    void unlaunch() const
    {
        run(db, QStringLiteral("delete from contnotas where tomador_id_cont = ?"), {id});
        run(db,
            QStringLiteral("update zubernacolo set zub_id_nota = null where id_prestador_pagador = ? and data >= ? "
                           "and data < ? and zub_id_nota is not null"),
            {QString::number(id), month, month.addMonths(1)});
        // Every launch gives its invoices the same numbers, on both sides.
        const qlonglong next =
            firstValue(db, QStringLiteral("select coalesce(max(id_cont), 0) + 1 from contnotas")).toLongLong();
        run(db, QStringLiteral("alter table contnotas auto_increment = %1").arg(next));
    }
    // The production rows a launch linked to its invoices.
    qint64 linkedRows() const
    {
        return firstValue(db,
                          QStringLiteral("select count(*) from zubernacolo where id_prestador_pagador = ? and data >= ? "
                                         "and data < ? and zub_id_nota is not null"),
                          {QString::number(id), month, month.addMonths(1)})
            .toLongLong();
    }
    // What a launch left: the copy's invoices, whole, and its rows' links.
    QStringList launched() const
    {
        QStringList out;
        QSqlQuery q = run(db, QStringLiteral("select * from contnotas where tomador_id_cont = ? order by id_cont"), {id});
        const int n = q.record().count();
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < n; ++c)
                cells << bench::valueKey(q.value(c));
            out << cells.join(u'\t');
        }
        QSqlQuery l = run(db,
                          QStringLiteral("select numero, zub_id_nota from zubernacolo where id_prestador_pagador = ? "
                                         "and data >= ? and data < ? and zub_id_nota is not null order by numero"),
                          {QString::number(id), month, month.addMonths(1)});
        while (l.next())
            out << QStringLiteral("row %1 -> invoice %2").arg(l.value(0).toString(), l.value(1).toString());
        return out;
    }
    // Everything of the copy goes, and the month's withholdings are put back.
    ~CopyPayer()
    {
        try {
            run(db, QStringLiteral("delete from contnotas where tomador_id_cont = ?"), {id});
            run(db, QStringLiteral("delete from zubernacolo where id_prestador_pagador = ?"), {QString::number(id)});
            run(db, QStringLiteral("delete from prestador where id_prest = ?"), {id});
            run(db, QStringLiteral("delete from prestador_ret where (compet_ret >= ? and compet_ret < ?) or "
                                   "compet_ret = '0000-00-00'"),
                {month, month.addMonths(1)});
            for (const QVariantList &w : withholdings)
                run(db,
                    QStringLiteral("insert into prestador_ret (id_prest_ret, id_prest, compet_ret, p_prest_ret) "
                                   "values (?, ?, ?, ?)"),
                    w);
        } catch (const zub::DbError &e) {
            std::fprintf(stderr, "outputs bench: the copy payer %d was not removed: %s\n", id, qPrintable(e.text()));
        }
    }
};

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
    const auto noDm = qScopeGuard([] {
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
    });
    try {
        zub::Tdm dm(settings);
        zub::dm = &dm;
        dm.my_conexao_med->connect();
        QSqlDatabase db = dm.my_conexao_med->database();
        // The bench's own connection sets up, reads the answers and cleans up.
        zub::DbConnection benchConn(QStringLiteral("bench"));
        benchConn.setSettings(settings.loginDb);
        benchConn.connect();
        QSqlDatabase bdb = benchConn.database();
        // The deposit run and every launch write an access-log row of their
        // own, committed: the rows of this run's program, which has no login,
        // go at the end, so the data set is left as it was found.
        const bench::AccessLogGuard logRowsGo(bdb, zub::session().user, "outputs bench");
        bench::Table table(reps, 1);
        bench::StatementCheck check(bdb);

        // --- A year's work without a deposit date.
        // The year with most work still without a deposit date.
        zub::ClientDataSet *list = zub::payoutData().cds_falta_dep;
        const QVariant busiestYear = firstValue(db, QStringLiteral("select year(data) from zubernacolo where "
                                                                   "data_deposito is null group by 1 order by "
                                                                   "count(*) desc, 1 limit 1"));
        const QDate year(busiestYear.isValid() ? busiestYear.toInt() : month.year(), 1, 1);
        list->setParam("ano_dep_inicio", year);
        list->setParam("ano_dep_fim", year.addYears(1));
        const zub::ParsedSql parsed = zub::parseNamedParams(list->sql());
        const QVariantList yearValues{year, year.addYears(1)};
        bench::FloorTable missingRows;
        bench::floorRead(missingRows, db, parsed.sql, yearValues);
        // Its open counted on the year's last half month (the work still
        // without a deposit date is the latest), then on the year: one
        // statement reads the list.
        const auto openCounted = [&](const QDate &to, const QString &on) {
            list->setParam("ano_dep_fim", to);
            bench::StatementRecorder recorder(&dm);
            list->close();
            list->open();
            return bench::ClickCount{on, recorder.statements, bench::rowsListed(recorder.statements), 0};
        };
        const QDate lastDays = year.addMonths(11).addDays(15);
        list->setParam("ano_dep_inicio", lastDays);
        const bench::ClickCount missingSmaller =
            openCounted(year.addYears(1), QStringLiteral("the days %1 to %2")
                                              .arg(lastDays.toString(Qt::ISODate),
                                                   year.addYears(1).addDays(-1).toString(Qt::ISODate)));
        list->setParam("ano_dep_inicio", year);
        const bench::ClickCount missingFull = openCounted(year.addYears(1), QStringLiteral("the year %1").arg(year.year()));
        if (missingSmaller.rows >= missingFull.rows)
            throw zub::DbError(QStringLiteral("the year's last half month lists no fewer rows than the year"));
        bench::Row &missing = table.add(QStringLiteral("a year's work without a deposit date / bare QSqlQuery"), 1.5);
        missing.screen = QStringLiteral("pn_falta_data_deposito");
        const auto answerOf = [&](const QStringList &rows) {
            return bench::listAnswer(parsed.sql, missingRows.names, rows);
        };
        table.measure(missing,
                      {nullptr,
                       [&] {
                           list->close();
                           list->open();
                       },
                       [&] { return answerOf(bench::answerRows(list, missingRows.names)); },
                       [&] { list->cancelUpdates(); }, nullptr,
                       [&] {
                           list->close();
                           list->open();
                           bench::dropFirstRow(list);
                       }},
                      {nullptr, [&] { bench::floorRead(missingRows, db, parsed.sql, yearValues); },
                       [&] { return answerOf(bench::answerRows(missingRows)); }, nullptr});
        missing.note = QStringLiteral("the year %1: %2 rows").arg(year.year()).arg(missingRows.rows.size());
        // The bench's own count of the year's lines of work without a deposit date.
        const QVariant ownCount =
            firstValue(bdb,
                       QStringLiteral("select count(*) from (select distinct z.loc_zub, c.r_social, z.nome, "
                                      "z.procedimento, z.data from zubernacolo z join prestador c on c.id_prest = "
                                      "z.id_prestador_pagador where z.data_deposito is null and z.data >= ? and "
                                      "z.data < ?) g"),
                   yearValues);
        bench::Table::checkOwn(missing, QString(), qint64(missingRows.rows.size()), ownCount.toLongLong());
        bench::checkCount(missing, {1, 0, {}}, missingFull, missingSmaller);
        check.add(QStringLiteral("work without a deposit date (screen pn_falta_data_deposito)"), parsed.sql, yearValues,
                  bench::Asked::period(QStringLiteral("data"), year, year.addYears(1)));
        const bench::Asked theMonth = bench::Asked::period(QStringLiteral("data"), month, month.addMonths(1));

        // --- The first launch of a month's system invoices.
        // The payer, place and request date with most work of the group's
        // companies in the month (the work the system invoices are for), of
        // the payers without rules of their own.
        QSqlQuery q = run(db,
                          QStringLiteral("select id_prestador_pagador, loc_zub, dt_solic_nota, count(*) n from "
                                         "zubernacolo join prestador on prestador.id_prest = zubernacolo.id_prest_zub "
                                         "where data >= ? and data < ? and dt_solic_nota is not null and "
                                         "empresa_do_grupo = 's' and id_prestador_pagador not in ('19', '114', '264') "
                                         "group by id_prestador_pagador, loc_zub, dt_solic_nota order by n desc, 1, 2 "
                                         "limit 1"),
                          {month, month.addMonths(1)});
        if (!q.next())
            throw zub::DbError("no work of the group's companies with a request date in the month");
        const int payer = q.value(0).toInt();
        const QString bigPlace = q.value(1).toString();
        const QDate bigRequest = q.value(2).toDate();
        // The launch is counted as well on a smaller request of the same
        // payer's month: the place and request date with the fewest invoices
        // of the group's companies.
        QSqlQuery fewer = run(db,
                              QStringLiteral("select loc_zub, dt_solic_nota, count(distinct id_prest_zub) k, count(*) n "
                                             "from zubernacolo join prestador on prestador.id_prest = "
                                             "zubernacolo.id_prest_zub where id_prestador_pagador = ? and data >= ? and "
                                             "data < ? and dt_solic_nota is not null and empresa_do_grupo = 's' "
                                             "group by 1, 2 order by k, n, 1, 2 limit 1"),
                              {QString::number(payer), month, month.addMonths(1)});
        if (!fewer.next())
            throw zub::DbError("the payer's month has no smaller request to launch");
        const QString smallPlace = fewer.value(0).toString();
        const QDate smallRequest = fewer.value(1).toDate();
        CopyPayer copy(bdb, payer, month);
        dm.cds_cad_emp->open();
        if (!dm.cds_cad_emp->locate("id_prest", copy.id))
            throw zub::DbError("the copy payer is not listed");
        zub::DepositParams p;
        p.payer = zub::DepositPayer::fromCurrentRow(dm.cds_cad_emp);
        p.workDate = month.addDays(9);
        p.modo = "p";
        p.login = "bench";

        // A first launch after the deposit run of a place and request date,
        // not timed, records every statement of a launch, each invoice's unit
        // (its start and its commit) included: the floor commits as often as
        // the program. The launch may send its access-log row in a unit of
        // its own (its start, the row, its key and the commit), the payer's
        // address and the place's row; and, as each invoice is launched in a
        // unit of its own, for each invoice the start of its unit, the lock of
        // the payer's month, the look-up of the invoice, its insert, its key,
        // the link of its rows, the commit and the lock's release.
        const zub::SystemInvoiceInput in{QStringLiteral("bench"), month, {}};
        const bench::StatementBudget launchBudget{6, 8, QStringLiteral("invoice")};
        const QString launchLabel = QStringLiteral("first launch of the month's system invoices (screen pn_gera_depositos)");
        const auto launchCounted = [&](const QString &place, const QDate &request, bool judged) {
            p.places = {place, "", "", "", "", "", ""};
            p.requestDate = request;
            {
                bench::StatementRecorder recorder(&dm);
                if (zub::runDepositList(p) != zub::DepositOutcome::Ran)
                    throw zub::DbError("the deposit run did not run: " + quiet.last);
                if (judged)
                    check.add(QStringLiteral("deposit run of the month (screen pn_gera_depositos)"),
                              recorder.statements, theMonth);
            }
            copy.unlaunch();
            std::vector<bench::Statement> sent;
            zub::DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &values, bool answered) {
                if (!answered)
                    sent.push_back({sql, values, {}, -1});
            });
            zub::launchSystemInvoices(in);
            zub::DbConnection::setFaultHookForTests(nullptr);
            if (judged)
                check.add(launchLabel, sent, theMonth);
            return bench::ClickCount{QStringLiteral("place %1, request %2").arg(place, request.toString(Qt::ISODate)),
                                     sent, copy.linkedRows(),
                                     zub::DepositResult::list(zub::kGroupCompanies)->recordCount()};
        };
        const bench::ClickCount launchSmaller = launchCounted(smallPlace, smallRequest, false);
        const bench::ClickCount launchFull = launchCounted(bigPlace, bigRequest, true);
        if (launchSmaller.rows >= launchFull.rows)
            throw zub::DbError(QStringLiteral("the smaller request (%1) links no fewer rows than the biggest (%2)")
                                   .arg(launchSmaller.on, launchFull.on));
        const std::vector<bench::Statement> &statements = launchFull.statements;
        const int invoices = launchFull.units;

        bench::Row &launch =
            table.add(QStringLiteral("system invoices, first launch of a month / statements replayed"), 1.5);
        launch.screen = QStringLiteral("pn_gera_depositos");
        table.measure(launch,
                      {[&] {
                           quiet.said.clear();
                           copy.unlaunch();
                       },
                       [&] { zub::launchSystemInvoices(in); },
                       // The launch's closing message aside, it says nothing.
                       [&] { return quiet.said.filter(QStringLiteral("error: ")) + copy.launched(); }, nullptr,
                       nullptr,
                       [&] {
                           // The last invoice's write is skipped.
                           zub::launchSystemInvoices(in);
                           run(bdb,
                               QStringLiteral("delete from contnotas where tomador_id_cont = ? order by id_cont desc "
                                              "limit 1"),
                               {copy.id});
                       }},
                      {[&] { copy.unlaunch(); }, [&] { replay(db, statements); }, [&] { return copy.launched(); },
                       nullptr});
        launch.note = QStringLiteral("%1 invoices of a copy of payer %2 at %3").arg(invoices).arg(payer).arg(bigPlace);
        bench::checkCount(launch, launchBudget, launchFull, launchSmaller);
        int status = table.finish("outputs bench");
        if (!bench::selfCheck()) {
            std::printf("\nThe statement check of the list, the run and the launch:\n");
            for (const QString &f : check.judge()) {
                std::fprintf(stderr, "outputs bench failed: a statement reads over its limit: %s\n", qPrintable(f));
                status = 1;
            }
        }
        copy.unlaunch();
        return status;
    } catch (const zub::DbError &e) {
        zub::DbConnection::setFaultHookForTests(nullptr);
        std::fprintf(stderr, "outputs bench failed: %s\n", qPrintable(e.text()));
        return 1;
    }
}
