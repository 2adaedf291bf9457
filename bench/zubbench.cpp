// Measures the program against its floors on the generated data set, in one
// run: each row does one piece of the program's work through the program's
// own classes or screens, and the same work on the same rows with bare Qt, or
// by the server and its command-line client alone; the table shows the medians
// and their ratio. Every row also compares the program's answer with the
// floor's (rows, order, texts, rows written, row found); a difference is shown
// instead of a ratio, and a row whose answers differ or whose ratio is over
// its goal makes the bench end with status 1, naming the row.
//
// A row that replays a click's statements also counts them, on its period and
// on a smaller one, against the number its screen asks for
// (statement_count.h). Writes run in transactions that are rolled back
// (scripts/bench.sh checks that the whole data set is left as it was found).
// Then the statement check judges every statement the rows recorded (and,
// with the operation statements, every stored statement) by what the server
// reads for it, and fails on any over its limit.
#include <QTemporaryDir>
#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <memory>

#include "bench.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/shell/application.h"
#include "paintwatch.h"

namespace bench {

namespace {

const QStringList kOps = {"open",  "filter",          "sort",  "title-sort", "locate",     "aggregates",
                          "edits", "grid",            "apply", "production-list", "production", "pages",
                          "deposit", "startup",       "statements"};

[[noreturn]] void usage(const QString &why)
{
    std::fprintf(stderr,
                 "%s\nusage: zubbench --host H --port P --user U --database D --month YYYY-MM\n"
                 "                [--reps N (at least %d)] [--warmups N] [--only op,op...] [--client-cnf FILE]\n"
                 "                [--probe FILE --hello FILE --probe-config FILE] [--login NAME] [--small-login NAME]\n"
                 "                [--answers DIR]\n"
                 "The password comes from ZUB_BENCH_DB_PASS, the login's from ZUB_BENCH_LOGIN_PASS.\n"
                 "Operations: %s\n",
                 qPrintable(why), kMinReps, qPrintable(kOps.join(u',')));
    std::exit(2);
}

Options parseOptions(const QStringList &args)
{
    Options o;
    o.db.password = qEnvironmentVariable("ZUB_BENCH_DB_PASS");
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                usage(a + " needs a value");
            return args[++i];
        };
        if (a == "--host")
            o.db.host = next();
        else if (a == "--port")
            o.db.port = next().toInt();
        else if (a == "--user")
            o.db.user = next();
        else if (a == "--database")
            o.db.database = next();
        else if (a == "--month")
            o.month = QDate::fromString(next() + "-01", "yyyy-MM-dd");
        else if (a == "--reps")
            o.reps = next().toInt();
        else if (a == "--warmups")
            o.warmups = std::max(1, next().toInt());
        else if (a == "--only")
            o.only = next().split(u',', Qt::SkipEmptyParts);
        else if (a == "--client-cnf")
            o.clientCnf = next();
        else if (a == "--probe")
            o.probe = next();
        else if (a == "--hello")
            o.hello = next();
        else if (a == "--probe-config")
            o.probeConfig = next();
        else if (a == "--login")
            o.login = next();
        else if (a == "--small-login")
            o.smallLogin = next();
        else if (a == "--answers")
            o.answersDir = next();
        else
            usage("unknown option " + a);
    }
    if (o.db.host.isEmpty() || o.db.user.isEmpty() || o.db.database.isEmpty() || !o.month.isValid())
        usage("host, user, database and month are required");
    if (o.reps < kMinReps)
        usage(QStringLiteral("a figure is the median of at least %1 samples").arg(kMinReps));
    for (const QString &op : o.only)
        if (!kOps.contains(op))
            usage("unknown operation " + op);
    return o;
}

// The rows the measurements use; a database without the generated data set
// is refused.
Picks pick(QSqlDatabase db, const QDate &month, const QString &database)
{
    Picks p;
    p.first = month;
    p.next = month.addMonths(1);
    const QVariant have = firstValue(db, QStringLiteral("select count(*) from information_schema.tables where "
                                                        "table_schema = database() and table_name = 'zubernacolo'"));
    if (have.toInt() != 1)
        throw zub::DbError(QStringLiteral("the database %1 has no production table: it holds no generated data set "
                                          "(scripts/gen-data.sh makes one)")
                               .arg(database));
    p.monthRows =
        firstValue(db, QStringLiteral("select count(*) from zubernacolo where data >= ? and data < ?"),
                   {p.first, p.next})
            .toLongLong();
    if (p.monthRows < 2000)
        throw zub::DbError(QStringLiteral("the database %1 holds no generated data set: the month %2 has %3 production "
                                          "rows, at least 2,000 are needed (scripts/gen-data.sh makes the data set)")
                               .arg(database, p.first.toString(QStringLiteral("yyyy-MM")))
                               .arg(p.monthRows));
    // The value of a column that most of the month's rows hold (a fixed column name).
    const auto busiest = [&](const char *column) {
        return firstValue(db,
                          QStringLiteral("select %1, count(*) n from zubernacolo where data >= ? and data < ? "
                                         "group by 1 order by n desc, 1 limit 1")
                              .arg(QString::fromLatin1(column)),
                          {p.first, p.next});
    };
    p.payer = busiest("id_prestador_pagador").toString();
    p.professional = busiest("id_nome").toInt();
    const QVariantList where =
        firstRow(db,
                 QStringLiteral("select loc_zub, id_prestador_pagador, count(*) n from zubernacolo "
                                "where id_nome = ? and data >= ? and data < ? group by 1, 2 "
                                "order by n desc, 1, 2 limit 1"),
                 {p.professional, p.first, p.next});
    p.professionalName =
        firstValue(db, QStringLiteral("select nome from medicos where numero = ?"), {p.professional}).toString();
    p.professionalPlace = where.value(0).toString();
    p.professionalPayer = where.value(1).toString();
    const QVariantList biggest = firstRow(db, QStringLiteral("select id_prestador_pagador, year(data), month(data), "
                                                             "count(*) n from zubernacolo where data is not null "
                                                             "group by 1, 2, 3 order by n desc, 1, 2, 3 limit 1"));
    p.depositPayer = biggest.value(0).toString();
    p.depositMonth = QDate(biggest.value(1).toInt(), biggest.value(2).toInt(), 1);
    p.depositPlace =
        firstValue(db,
                   QStringLiteral("select loc_zub, count(*) n from zubernacolo where id_prestador_pagador = ? "
                                  "and data >= ? and data < ? group by 1 order by n desc, 1 limit 1"),
                   {p.depositPayer, p.depositMonth, p.depositMonth.addMonths(1)})
            .toString();
    return p;
}

QStringList neededLibraries(const QString &program)
{
    QProcess p;
    p.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw zub::DbError(QStringLiteral("readelf could not read ") + program);
    QStringList out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.contains(QLatin1String("(NEEDED)")))
            out << line.section(u'[', 1).section(u']', 0, 0);
    out.sort();
    return out;
}

// Runs a program to its end; its answer is how it ended.
QString runProcess(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, {});
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        throw zub::DbError("could not run " + program);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw zub::DbError(QStringLiteral("%1 ended with status %2%3")
                               .arg(program)
                               .arg(p.exitCode())
                               .arg(p.exitCode() == kNotPainted ? QStringLiteral(" (nothing painted)") : QString()));
    return QStringLiteral("painted and ended");
}

} // namespace

void measureStartup(Context &cx, Table &table)
{
    if (cx.opt.probe.isEmpty() || cx.opt.hello.isEmpty() || cx.opt.probeConfig.isEmpty())
        throw zub::DbError("startup needs --probe, --hello and --probe-config");
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ZUB_CONFIG", cx.opt.probeConfig);
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    Row &l = table.add(QStringLiteral("start-up to the painted login / hello-world window, same libraries"), 1.3);
    QString program, floor;
    table.measure(l,
                  {[&] { program = QStringLiteral("not started"); },
                   [&] { program = runProcess(cx.opt.probe, env); }, [&] { return QStringList{program}; }, nullptr,
                   nullptr,
                   // The program is not started at all.
                   [] {}},
                  {nullptr, [&] { floor = runProcess(cx.opt.hello, env); }, [&] { return QStringList{floor}; },
                   nullptr});
    // The floor loads exactly the libraries the program loads.
    Table::check(l, neededLibraries(cx.opt.probe), neededLibraries(cx.opt.hello));
}

} // namespace bench

namespace {

// The screens' "today": a working day of the month measured, so every page
// opens on a month of the data set's size, as an office's pages do.
class MonthClock : public zub::Clock {
public:
    explicit MonthClock(const QDate &month) : m_now(month.addDays(19), QTime(10, 0)) {}
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};

// The offscreen platform says for every window it makes that it keeps no size
// hints; the bench makes hundreds of windows. Everything else is said as usual.
QtMessageHandler g_defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support propagateSizeHints")))
        g_defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace bench;
    g_defaultHandler = qInstallMessageHandler(quietHandler);
    // SANE sees no scanner: the invoice register lists the scanners when it
    // first opens, which is no part of painting it, and every repetition
    // starts a new program whose backends would leave their files open.
    QTemporaryDir noScanners;
    qputenv("SANE_CONFIG_DIR", noScanners.path().toLocal8Bit());
    // The program's application object: its screens draw as in the program.
    zub::Application app(argc, argv);
    const Options opt = parseOptions(app.arguments());
    static MonthClock clock(opt.month);
    zub::setClock(&clock);
    const double started = nowMs();
    try {
        zub::DbConnection conn(QStringLiteral("bench"));
        conn.setSettings(opt.db);
        conn.connect();
        Context cx;
        cx.opt = opt;
        cx.conn = &conn;
        cx.db = conn.database();
        cx.picks = pick(cx.db, opt.month, opt.db.database);
        // The logins of the screens' rows and the deposit screen's runs write
        // access-log rows of the bench's user: they go at the end, however the
        // bench ends.
        const AccessLogGuard logRowsGo(cx.db, opt.login, "bench");

        Table table(opt.reps, opt.warmups);
        Table::setAnswersDir(opt.answersDir);
        const bool screens = cx.wanted("pages") || cx.wanted("deposit") || cx.wanted("production");
        if (screens) {
            if (opt.probeConfig.isEmpty() || opt.login.isEmpty())
                throw zub::DbError("pages, deposit and production need --probe-config and --login");
            if (cx.wanted("pages") && opt.smallLogin.isEmpty())
                throw zub::DbError("pages needs --small-login");
            // The screens start from the settings the program starts with.
            zub::settings() = zub::AppSettings::load(opt.probeConfig);
        }
        // The pages' showings on the demo contract's small data set write
        // access-log rows there: they go too.
        std::unique_ptr<zub::DbConnection> demoConn;
        std::unique_ptr<AccessLogGuard> demoLogRowsGo;
        if (cx.wanted("pages")) {
            zub::DbSettings demo = opt.db;
            demo.database =
                firstValue(cx.db,
                           QStringLiteral("select c.contr_emp_db_nome from `%1`.zub_contrato c join `%1`.zub_user u "
                                          "on u.id_zub_contr = c.contr_id where u.login = ?")
                               .arg(zub::settings().loginDb.database),
                           {opt.smallLogin})
                    .toString();
            if (demo.database.isEmpty())
                throw zub::DbError(QStringLiteral("the login %1 names no contract").arg(opt.smallLogin));
            demoConn = std::make_unique<zub::DbConnection>(QStringLiteral("bench_demo"));
            demoConn->setSettings(demo);
            demoConn->connect();
            demoLogRowsGo = std::make_unique<AccessLogGuard>(demoConn->database(), opt.smallLogin, "bench");
        }
        for (const char *op :
             {"open", "filter", "sort", "title-sort", "locate", "aggregates", "edits", "grid", "apply"})
            if (cx.wanted(op)) {
                measureMonth(cx, table);
                break;
            }
        if (cx.wanted("production-list"))
            measureProductionList(cx, table);
        if (cx.wanted("production"))
            measureSearches(cx, table);
        if (cx.wanted("deposit"))
            measureDepositScreen(cx, table);
        if (cx.wanted("pages"))
            measurePages(cx, table);
        if (cx.wanted("startup"))
            measureStartup(cx, table);

        std::printf("\nMonth %s: %lld of its production rows; medians of at least %d samples after %d warm-up(s), "
                    "each sample at least %.0f ms; program and floor alternate.\n",
                    qPrintable(cx.picks.first.toString("yyyy-MM")), cx.picks.monthRows, opt.reps, opt.warmups,
                    kMinSampleMs);
        int status = table.finish("bench");
        // The statement check judges what the rows above recorded whenever one
        // of them ran, and with the operation statements the deposit run in all
        // its forms and the stored statements too; the self-check shows
        // instead that it catches the faults it plants in the searches'.
        const bool judge = cx.wanted("statements") || !cx.toAnalyse.empty();
        if (judge && !selfCheck())
            for (const QString &s : checkStatements(cx, cx.wanted("statements"))) {
                std::fprintf(stderr, "bench failed: a statement reads over its limit: %s\n", qPrintable(s));
                status = 1;
            }
        if (selfCheck() && (cx.wanted("statements") || cx.wanted("production")))
            for (const QString &s :
                 checkPlantedFaults(cx.db, cx.toAnalyse, kPlantKeyInFunction | kPlantWiderPeriod)) {
                std::fprintf(stderr, "bench failed: the statement check's self-check: %s\n", qPrintable(s));
                status = 1;
            }

        std::printf("\nbench took %.0f s\n", (nowMs() - started) / 1000);
        return status;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "bench failed: %s\n", qPrintable(e.text()));
        return 1;
    }
}
