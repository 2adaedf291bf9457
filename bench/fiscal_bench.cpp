// Measures the six lists and the three tax positions of the fiscal analysis
// screen over a year of the generated invoices: each button's handler as the
// program runs it (its statements through the dataset layer, the sums, the
// labels, the grid's model), against the same statements, recorded from the
// program, replayed by a bare QSqlQuery loop that reads every value. Prints
// the medians, their ratio, and the plan of every statement, naming any that
// reads the whole invoice table.
//
//   zubbench_fiscal --host H --port P --user U --database D --year YYYY [--reps N] [--warmups N]
//
// The password comes from ZUB_BENCH_DB_PASS.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/base/prompts.h"
#include "silentprompts.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "invoices/analise_fiscal.h"

namespace {

using bench::SilentPrompts;

struct Options {
    zub::DbSettings db;
    int year = 2019;
    int reps = 5;
    int warmups = 1;
};

[[noreturn]] void usage(const QString &why)
{
    std::fprintf(stderr,
                 "%s\nusage: zubbench_fiscal --host H --port P --user U --database D --year YYYY [--reps N] "
                 "[--warmups N]\nThe password comes from ZUB_BENCH_DB_PASS.\n",
                 qPrintable(why));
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
        if (a == "--host") o.db.host = next();
        else if (a == "--port") o.db.port = next().toInt();
        else if (a == "--user") o.db.user = next();
        else if (a == "--database") o.db.database = next();
        else if (a == "--year") o.year = next().toInt();
        else if (a == "--reps") o.reps = std::max(1, next().toInt());
        else if (a == "--warmups") o.warmups = std::max(0, next().toInt());
        else usage("unknown option " + a);
    }
    if (o.db.host.isEmpty() || o.db.user.isEmpty() || o.db.database.isEmpty())
        usage("host, user and database are required");
    return o;
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using Statements = std::vector<std::pair<QString, QVariantList>>;

// The statements replayed bare: every value of every row read. Returns the rows read.
int replay(QSqlDatabase db, const Statements &statements)
{
    int rows = 0;
    for (const auto &[sql, values] : statements) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!ok || !q.exec())
            throw zub::DbError("replay: " + q.lastError().text());
        const int n = q.record().count();
        while (q.next()) {
            for (int c = 0; c < n; ++c)
                (void)q.value(c);
            ++rows;
        }
    }
    return rows;
}

// The plan of a statement: its tables, access types and keys; whether it reads
// the whole invoice table.
QString plan(QSqlDatabase db, const QString &sql, const QVariantList &values, bool *fullScan)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("EXPLAIN ") + sql))
        return "cannot explain: " + q.lastError().text();
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        return "cannot explain: " + q.lastError().text();
    const QSqlRecord rec = q.record();
    QStringList parts;
    while (q.next()) {
        const QString table = q.value(rec.indexOf("table")).toString();
        const QString type = q.value(rec.indexOf("type")).toString();
        const bool full = table == "contnotas" && (type == "ALL" || type == "index");
        *fullScan = *fullScan || full;
        parts << QStringLiteral("%1 %2 key=%3 rows=%4%5")
                     .arg(table, type, q.value(rec.indexOf("key")).toString(), q.value(rec.indexOf("rows")).toString(),
                          full ? "  FULL SCAN" : "");
    }
    return parts.join("; ");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Options opt = parseOptions(app.arguments());
    SilentPrompts silent;
    zub::setPrompts(&silent);
    zub::AppSettings settings;
    settings.loginDb = opt.db;
    zub::settings() = settings;
    try {
        zub::Tdm dm(settings);
        zub::dm = &dm;
        dm.my_conexao_med->connect();
        QSqlDatabase db = dm.my_conexao_med->database();
        const QDate ini(opt.year, 1, 1), fim(opt.year, 12, 31);

        QSqlQuery count(db);
        count.prepare("select count(*) from contnotas where compet_cont >= ? and compet_cont <= ?");
        count.addBindValue(ini);
        count.addBindValue(fim);
        if (!count.exec() || !count.next() || count.value(0).toInt() == 0)
            throw zub::DbError(QStringLiteral("no invoices in %1: generate the data set first").arg(opt.year));
        const int invoices = count.value(0).toInt();
        // The company that issued most invoices in the year, and the one that took most.
        QSqlQuery top(db);
        top.prepare("select c.r_social, count(*) n from contnotas join prestador c on c.id_prest=prestador_id_cont "
                    "where compet_cont >= ? and compet_cont <= ? group by c.id_prest order by n desc limit 1");
        top.addBindValue(ini);
        top.addBindValue(fim);
        top.exec();
        const QString emissor = top.next() ? top.value(0).toString() : QString();
        top.prepare("select c.r_social, count(*) n from contnotas join prestador c on c.id_prest=tomador_id_cont "
                    "where compet_cont >= ? and compet_cont <= ? group by c.id_prest order by n desc limit 1");
        top.addBindValue(ini);
        top.addBindValue(fim);
        top.exec();
        const QString tomador = top.next() ? top.value(0).toString() : QString();

        zub::TAnaliseFiscal screen;
        screen.resize(1366, 700);
        screen.open();
        screen.findChild<QLineEdit *>("me_per_ini")->setText(ini.toString("dd/MM/yyyy"));
        screen.findChild<QLineEdit *>("me_per_fin")->setText(fim.toString("dd/MM/yyyy"));
        const auto choose = [&](const char *box, const QString &text) {
            auto *b = screen.findChild<QComboBox *>(box);
            const int i = b->findText(text);
            if (i < 0)
                throw zub::DbError(QStringLiteral("%1 has no %2").arg(box, text));
            b->setCurrentIndex(i);
            emit b->activated(i);
        };
        choose("dblu_anal_emp", emissor);
        choose("dbl_emp_nota", tomador);

        struct Op {
            Op(const char *l, std::function<void()> c) : label(l), click(std::move(c)) {}
            const char *label;
            std::function<void()> click;
            Statements statements;
            std::vector<double> program, floor;
            int rows = 0;
        };
        std::vector<Op> ops = {
            {"Lista notas empresa acima", [&] { screen.bt_lista_emp_acimaClick(); }},
            {"Lista notas de todas as emp", [&] { screen.bt_lista_notas_todas_empClick(); }},
            {"Somatório de notas", [&] { screen.bt_somatorioClick(); }},
            {"Notas emitidas pela ZELPA", [&] { screen.bt_not_pela_zelpaClick(); }},
            {"Notas emitidas pela QK", [&] { screen.bt_notas_emit_qkClick(); }},
            {"Notas emitidas pela emp acima", [&] { screen.Button54Click(); }},
            {"Notas dadas para a ZELPA", [&] { screen.btn_nota_para_zelpaClick(); }},
            {"Notas dadas para a QK", [&] { screen.bt_notas_p_qkClick(); }},
            {"Notas dadas para emp acima", [&] { screen.Button16Click(); }},
        };
        for (Op &op : ops) {
            zub::DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &values, bool answered) {
                if (!answered)
                    op.statements.emplace_back(sql, values);
            });
            silent.last.clear();
            op.click();
            zub::DbConnection::setFaultHookForTests(nullptr);
            if (!silent.last.isEmpty())
                throw zub::DbError(QStringLiteral("%1: %2").arg(op.label, silent.last));
            for (int rep = 0; rep < opt.warmups + opt.reps; ++rep) {
                const bool record = rep >= opt.warmups;
                const auto program = [&] {
                    const double t0 = nowMs();
                    op.click();
                    QCoreApplication::processEvents();
                    if (record)
                        op.program.push_back(nowMs() - t0);
                };
                const auto floor = [&] {
                    const double t0 = nowMs();
                    op.rows = replay(db, op.statements);
                    if (record)
                        op.floor.push_back(nowMs() - t0);
                };
                if (rep % 2 == 0) {
                    program();
                    floor();
                } else {
                    floor();
                    program();
                }
            }
        }

        std::printf("Invoices of %d: %d by competence; company lists of \"%s\" (issuer) and \"%s\" (taker); "
                    "medians of %d runs after %d warm-up, program and floor alternating.\n",
                    opt.year, invoices, qPrintable(emissor), qPrintable(tomador), opt.reps, opt.warmups);
        std::printf("%-44s %8s %10s %10s %7s %5s\n", "operation", "rows", "program", "statements", "ratio", "goal");
        bool over = false;
        for (const Op &op : ops) {
            const double a = median(op.program), b = median(op.floor);
            const double ratio = b > 0 ? a / b : std::nan("");
            const bool above = ratio > 1.5;
            over = over || above;
            std::printf("%-44s %8d %8.1f ms %8.1f ms %7.2f %5s%s\n", op.label, op.rows, a, b, ratio, "1.5",
                        above ? " *" : "");
        }
        std::printf("(* above its goal)\n\nPlans of the statements:\n");
        int fullScans = 0;
        for (const Op &op : ops) {
            std::printf("  %s\n", op.label);
            for (const auto &[sql, values] : op.statements) {
                bool full = false;
                std::printf("      %s\n", qPrintable(plan(db, sql, values, &full)));
                fullScans += full ? 1 : 0;
            }
        }
        std::printf("%d statement(s) read the whole invoice table.\n", fullScans);
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
        return over || fullScans > 0 ? 1 : 0;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "fiscal bench failed: %s\n", qPrintable(e.text()));
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
        return 1;
    }
}
