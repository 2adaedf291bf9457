// Measures the six lists and the three tax positions of the fiscal analysis
// screen over a year of the generated invoices: each button's handler as the
// program runs it (its statements through the dataset layer, the sums, the
// labels, the grid's model), against the same statements, recorded from the
// program, replayed by a bare QSqlQuery loop that reads every value. Prints
// the medians, their ratio, and the plan of every statement, naming any that
// reads the whole invoice table. Both sides answer with the rows of every list
// the click opened; exits 1 when they differ or a statement reads the whole
// invoice table.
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
#include <cstdio>
#include <functional>
#include <vector>

#include "core/base/prompts.h"
#include "silentprompts.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/dataset.h"
#include "core/data/u_dm.h"
#include "harness.h"
#include "invoices/analise_fiscal.h"
#include "statements.h"

namespace {

using bench::SilentPrompts;

struct Options {
    zub::DbSettings db;
    int year = 2019;
    int reps = bench::kMinReps;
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

// The statements replayed bare: every value of every row read. Returns the
// rows each statement read.
std::vector<int> replay(QSqlDatabase db, const std::vector<bench::Statement> &statements)
{
    std::vector<int> rows;
    for (const bench::Statement &st : statements) {
        const QString &sql = st.sql;
        const QVariantList &values = st.values;
        int n = 0;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!ok || !q.exec())
            throw zub::DbError("replay: " + q.lastError().text());
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                (void)q.value(c);
            ++n;
        }
        rows.push_back(n);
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
            const char *label;
            std::function<void()> click;
            std::vector<bench::Statement> statements;
        };
        std::vector<Op> ops = {
            {"Lista notas empresa acima", [&] { screen.bt_lista_emp_acimaClick(); }, {}},
            {"Lista notas de todas as emp", [&] { screen.bt_lista_notas_todas_empClick(); }, {}},
            {"Somatório de notas", [&] { screen.bt_somatorioClick(); }, {}},
            {"Notas emitidas pela ZELPA", [&] { screen.bt_not_pela_zelpaClick(); }, {}},
            {"Notas emitidas pela QK", [&] { screen.bt_notas_emit_qkClick(); }, {}},
            {"Notas emitidas pela emp acima", [&] { screen.Button54Click(); }, {}},
            {"Notas dadas para a ZELPA", [&] { screen.btn_nota_para_zelpaClick(); }, {}},
            {"Notas dadas para a QK", [&] { screen.bt_notas_p_qkClick(); }, {}},
            {"Notas dadas para emp acima", [&] { screen.Button16Click(); }, {}},
        };
        std::printf("Invoices of %d: %d by competence; company lists of \"%s\" (issuer) and \"%s\" (taker).\n",
                    opt.year, invoices, qPrintable(emissor), qPrintable(tomador));
        bench::Table table(std::max(bench::kMinReps, opt.reps), opt.warmups);
        for (Op &op : ops) {
            {
                bench::StatementRecorder recorder(&dm);
                silent.last.clear();
                op.click();
                op.statements = recorder.statements;
            }
            if (!silent.last.isEmpty())
                throw zub::DbError(QStringLiteral("%1: %2").arg(op.label, silent.last));
            // Each side answers with the rows of every list the click opened.
            std::vector<int> read;
            bench::Row &row = table.add(QStringLiteral("%1 / its statements bare").arg(QString::fromUtf8(op.label)), 1.5);
            table.measure(row,
                          {nullptr,
                           [&] {
                               op.click();
                               QCoreApplication::processEvents();
                           },
                           [&] {
                               QStringList out = silent.said;
                               for (const bench::Statement &st : op.statements)
                                   if (!st.dataSet.isEmpty()) {
                                       const auto *ds = dm.findChild<zub::ClientDataSet *>(st.dataSet);
                                       out << QStringLiteral("%1: %2 rows").arg(st.dataSet).arg(ds ? ds->recordCount() : -1);
                                   }
                               return out;
                           },
                           nullptr},
                          {nullptr, [&] { read = replay(db, op.statements); },
                           [&] {
                               QStringList out;
                               for (size_t i = 0; i < op.statements.size(); ++i)
                                   if (!op.statements[i].dataSet.isEmpty())
                                       out << QStringLiteral("%1: %2 rows").arg(op.statements[i].dataSet).arg(read[i]);
                               return out;
                           },
                           nullptr});
            row.note = QStringLiteral("%1 statements").arg(op.statements.size());
        }
        table.print();
        const QStringList differ = table.mismatches();
        for (const QString &m : differ)
            std::fprintf(stderr, "fiscal bench failed: the answers differ in %s\n", qPrintable(m));
        std::printf("\nPlans of the statements:\n");
        int fullScans = 0;
        for (const Op &op : ops) {
            std::printf("  %s\n", op.label);
            for (const bench::Statement &st : op.statements) {
                bool full = false;
                std::printf("      %s\n", qPrintable(plan(db, st.sql, st.values, &full)));
                fullScans += full ? 1 : 0;
            }
        }
        std::printf("%d statement(s) read the whole invoice table.\n", fullScans);
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
        return !differ.isEmpty() || fullScans > 0 ? 1 : 0;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "fiscal bench failed: %s\n", qPrintable(e.text()));
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
        return 1;
    }
}
