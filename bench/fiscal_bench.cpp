// Measures the six lists and the three tax positions of the fiscal analysis
// screen over a year of the generated invoices: each button's handler as the
// program runs it (its statements through the dataset layer, the sums, the
// labels, the grid's model), against the same statements, recorded from the
// program, replayed by a bare QSqlQuery loop that reads every value into a
// vector. Prints the medians and their ratio; both sides answer with every row
// of every list the click opened. Each click's statements are counted on the
// year and on its first month against the number the screen asks for
// (statement_count.h). Then the statement check judges every statement the
// clicks sent, under the screen's name; the self-check plants a key in a
// function and a wider period in two lists' statements and passes only when
// the check names both with the screen. Exits 1 when the answers differ, a
// ratio is over its goal, a click sends more statements than it may or a
// statement reads over its limit.
//
//   zubbench_fiscal --host H --port P --user U --database D --year YYYY [--reps N] [--warmups N]
//
// The password comes from ZUB_BENCH_DB_PASS.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/base/prompts.h"
#include "silentprompts.h"
#include "core/base/firm_rules.h"
#include "core/base/settings.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/dataset.h"
#include "core/data/u_dm.h"
#include "harness.h"
#include "invoices/analise_fiscal.h"
#include "statement_count.h"
#include "invoices/invoices_rules.h"
#include "floor.h"
#include "statement_check.h"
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

// The lists a click read, each with the statement that read it: the last
// statement that opened each dataset.
std::vector<size_t> listsRead(const std::vector<bench::Statement> &statements)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < statements.size(); ++i) {
        bool later = false;
        for (size_t j = i + 1; j < statements.size(); ++j)
            later = later || statements[j].dataSet == statements[i].dataSet;
        if (!statements[i].dataSet.isEmpty() && !later)
            out.push_back(i);
    }
    return out;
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
        top.prepare("select c.r_social, c.cnpj_prest, count(*) n from contnotas join prestador c on "
                    "c.id_prest=prestador_id_cont where compet_cont >= ? and compet_cont <= ? group by c.id_prest "
                    "order by n desc limit 1");
        top.addBindValue(ini);
        top.addBindValue(fim);
        top.exec();
        const bool issuerFound = top.next();
        const QString emissor = issuerFound ? top.value(0).toString() : QString();
        const QString emissorCnpj = issuerFound ? top.value(1).toString() : QString();
        top.prepare("select c.r_social, c.id_prest, count(*) n from contnotas join prestador c on "
                    "c.id_prest=tomador_id_cont "
                    "where compet_cont >= ? and compet_cont <= ? group by c.id_prest order by n desc limit 1");
        top.addBindValue(ini);
        top.addBindValue(fim);
        top.exec();
        const bool takerFound = top.next();
        const QString tomador = takerFound ? top.value(0).toString() : QString();
        const QVariant tomadorId = takerFound ? top.value(1) : QVariant();

        zub::TAnaliseFiscal screen;
        screen.resize(1366, 700);
        screen.open();
        const auto setPeriod = [&](const QDate &from, const QDate &to) {
            screen.findChild<QLineEdit *>("me_per_ini")->setText(from.toString("dd/MM/yyyy"));
            screen.findChild<QLineEdit *>("me_per_fin")->setText(to.toString("dd/MM/yyyy"));
        };
        setPeriod(ini, fim);
        // The smaller period every click is counted on as well: the year's first month.
        const QDate smallerTo = ini.addMonths(1).addDays(-1);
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

        // What each click asks for: the year by competence and, for a list of
        // one company's invoices, that company with the value the screen binds
        // for it (its name, its CNPJ, its id or the firm's own pattern); where
        // the list is plain, the bench's own count of its rows, a statement of
        // its own; what its click may send (one statement for a plain list);
        // the self-check plants its faults in the statements of the list of all
        // companies (a wider period) and of the company below's given
        // invoices (its key in a function).
        struct Op {
            const char *label;
            std::function<void()> click;
            bench::Asked asked;
            QString own;
            QVariantList ownValues;
            std::vector<bench::Statement> statements;
            int plant = bench::kPlantNothing;
            bench::StatementBudget budget{1, 0, {}};
        };
        const QString screenName = QStringLiteral("pn_analisefiscal");
        // A list of issued invoices reads, besides the list, their count and
        // their sum; one of invoices given to a company their count, their
        // sum and the taker's own sums, and to one of the firms also its
        // PIS/COFINS credits, which its position needs.
        const bench::StatementBudget issued{3, 0, {}}, firmTaken{5, 0, {}}, companyTaken{4, 0, {}};
        const bench::Asked year = bench::Asked::period(QStringLiteral("compet_cont"), ini, fim.addDays(1));
        const auto issuedBy = [&](const QString &who, const QVariant &bound) {
            return year.about(QStringLiteral("issuer ") + who, bound);
        };
        const auto takenBy = [&](const QString &who, const QVariant &bound) {
            return year.about(QStringLiteral("taker ") + who, bound);
        };
        namespace rules = zub::invoices_rules;
        namespace firm = zub::firm_rules;
        std::vector<Op> ops = {
            {"Lista notas empresa acima", [&] { screen.bt_lista_emp_acimaClick(); }, issuedBy(emissor, emissorCnpj),
             QStringLiteral("select count(*) from contnotas n join prestador c on c.id_prest = n.prestador_id_cont "
                            "where n.compet_cont >= ? and n.compet_cont <= ? and c.cnpj_prest = ?"),
             {ini, fim, emissorCnpj}, {}},
            {"Lista notas de todas as emp", [&] { screen.bt_lista_notas_todas_empClick(); }, year,
             QStringLiteral("select count(*) from contnotas where compet_cont >= ? and compet_cont <= ?"), {ini, fim},
             {}, bench::kPlantWiderPeriod},
            {"Somatório de notas", [&] { screen.bt_somatorioClick(); }, year,
             QStringLiteral("select count(distinct c.r_social) + max(c.r_social is null) from contnotas n left join "
                            "prestador c on c.id_prest = n.prestador_id_cont where n.compet_cont >= ? and "
                            "n.compet_cont <= ?"),
             {ini, fim}, {}},
            {"Notas emitidas pela ZELPA", [&] { screen.bt_not_pela_zelpaClick(); },
             issuedBy("ZELPA", QString::fromLatin1(rules::kZelpaNome)), {}, {}, {}, bench::kPlantNothing, issued},
            {"Notas emitidas pela QK", [&] { screen.bt_notas_emit_qkClick(); },
             issuedBy("QK", QString::fromLatin1(rules::kQkNome)), {}, {}, {}, bench::kPlantNothing, issued},
            // The company of the list of given invoices (dbl_emp_nota), bound by its name.
            {"Notas emitidas pela emp acima", [&] { screen.Button54Click(); }, issuedBy(tomador, tomador), {}, {}, {},
             bench::kPlantNothing, issued},
            {"Notas dadas para a ZELPA", [&] { screen.btn_nota_para_zelpaClick(); },
             takenBy("ZELPA", firm::kBillingFirm), {}, {}, {}, bench::kPlantNothing, firmTaken},
            {"Notas dadas para a QK", [&] { screen.bt_notas_p_qkClick(); }, takenBy("QK", firm::kFirmQK), {}, {}, {},
             bench::kPlantNothing, firmTaken},
            {"Notas dadas para emp acima", [&] { screen.Button16Click(); }, takenBy(tomador, tomadorId), {}, {}, {},
             bench::kPlantKeyInFunction, companyTaken},
        };
        std::printf("Invoices of %d: %d by competence; company lists of \"%s\" (issuer) and \"%s\" (taker).\n",
                    opt.year, invoices, qPrintable(emissor), qPrintable(tomador));
        bench::Table table(std::max(bench::kMinReps, opt.reps), opt.warmups);
        for (Op &op : ops) {
            const auto recordClick = [&] {
                bench::StatementRecorder recorder(&dm);
                silent.last.clear();
                op.click();
                if (!silent.last.isEmpty())
                    throw zub::DbError(QStringLiteral("%1: %2").arg(op.label, silent.last));
                return recorder.statements;
            };
            // Counted on the first month, then recorded on the year.
            setPeriod(ini, smallerTo);
            bench::ClickCount smaller{QStringLiteral("competence %1 to %2")
                                          .arg(ini.toString(Qt::ISODate), smallerTo.toString(Qt::ISODate)),
                                      recordClick(), 0, 0};
            smaller.rows = bench::rowsListed(smaller.statements);
            setPeriod(ini, fim);
            op.statements = recordClick();
            const std::vector<size_t> lists = listsRead(op.statements);
            std::vector<bench::FloorTable> read(op.statements.size());
            const auto replay = [&] {
                for (size_t i = 0; i < op.statements.size(); ++i)
                    bench::floorRead(read[i], db, op.statements[i].sql, op.statements[i].values);
            };
            // The statements' columns, which the program's answer is read in.
            replay();
            bench::Row &row = table.add(QStringLiteral("%1 / its statements bare").arg(QString::fromUtf8(op.label)), 1.5);
            row.screen = screenName;
            table.measure(row,
                          {nullptr,
                           [&] {
                               op.click();
                               QCoreApplication::processEvents();
                           },
                           [&] {
                               QStringList out = silent.said;
                               for (size_t i : lists) {
                                   const auto *ds = dm.findChild<zub::ClientDataSet *>(op.statements[i].dataSet);
                                   out << op.statements[i].dataSet;
                                   out += bench::listAnswer(op.statements[i].sql, read[i].names,
                                                            bench::answerRows(ds, read[i].names));
                               }
                               return out;
                           },
                           nullptr, nullptr,
                           [&] {
                               // The list the click shows lacks a row.
                               op.click();
                               if (!lists.empty())
                                   bench::dropFirstRow(
                                       dm.findChild<zub::ClientDataSet *>(op.statements[lists.back()].dataSet));
                               QCoreApplication::processEvents();
                           }},
                          {nullptr, replay,
                           [&] {
                               QStringList out;
                               for (size_t i : lists) {
                                   out << op.statements[i].dataSet;
                                   out += bench::listAnswer(op.statements[i].sql, read[i].names,
                                                            bench::answerRows(read[i]));
                               }
                               return out;
                           },
                           nullptr});
            if (!op.own.isEmpty() && !lists.empty()) {
                // The list the click shows (its last) against the bench's own count.
                const size_t shown = lists.back();
                bench::Table::checkOwn(row, op.statements[shown].dataSet, qint64(read[shown].rows.size()),
                                       bench::firstValue(db, op.own, op.ownValues).toLongLong());
            }
            QStringList counts;
            for (size_t i : lists)
                counts << QStringLiteral("%1 rows").arg(read[i].rows.size());
            row.note = counts.join(QStringLiteral(", "));
            const bench::ClickCount full{QStringLiteral("competence %1 to %2")
                                             .arg(ini.toString(Qt::ISODate), fim.toString(Qt::ISODate)),
                                         op.statements, bench::rowsListed(op.statements), 0};
            bench::checkCount(row, op.budget, full, smaller);
        }
        int status = table.finish("fiscal bench");
        // Each list's statements under the screen's name, so a statement over
        // its limit says where the office meets it.
        std::vector<bench::Judged> judged;
        for (const Op &op : ops)
            for (size_t i = 0; i < op.statements.size(); ++i)
                judged.push_back({QStringLiteral("%1 (screen %2)").arg(QString::fromUtf8(op.label), screenName),
                                  op.statements[i].sql, op.statements[i].values, op.asked, false,
                                  op.statements[i].dataSet.isEmpty() ? bench::kPlantNothing : op.plant});
        if (!bench::selfCheck()) {
            std::printf("\nThe statement check of the lists' statements:\n");
            bench::StatementCheck check(db);
            for (const bench::Judged &j : judged)
                check.add(j.label, j.sql, j.values, j.asked);
            for (const QString &f : check.judge()) {
                std::fprintf(stderr, "fiscal bench failed: a statement reads over its limit: %s\n", qPrintable(f));
                status = 1;
            }
        } else {
            for (const QString &f :
                 bench::checkPlantedFaults(db, judged, bench::kPlantKeyInFunction | bench::kPlantWiderPeriod)) {
                std::fprintf(stderr, "fiscal bench failed: the statement check's self-check: %s\n", qPrintable(f));
                status = 1;
            }
        }
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
        return status;
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "fiscal bench failed: %s\n", qPrintable(e.text()));
        zub::dm = nullptr;
        zub::setPrompts(nullptr);
        return 1;
    }
}
