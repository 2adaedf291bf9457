// Measures the dataset layer against bare Qt on the generated data set, and a
// few statements against the server alone, in one run: every operation runs
// through the program's own classes and through its floor, alternately, several
// times; the table shows the medians and their ratio. Then EXPLAIN of every
// month listing that the data module stores shows which of them read a whole
// table.
//
// Floors: opening is a QSqlQuery loop into a vector of rows; filter, sort,
// locate and aggregates are plain loops over that vector (a QHash for locate,
// its build counted once in the 1,000 locates); edits under a sort keep the
// vector's order by binary re-insertion; the grid is a minimal table model and
// view over the vector; memory is the vector's own bytes per row; applying is
// one prepared statement run once per row in one transaction; start-up is a Qt
// hello-world window.
#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <malloc.h>
#include <vector>

#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/datasource.h"
#include "core/kit/dbgrid.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/base/settings.h"
#include "core/data/sqlparams.h"
#include "core/data/tablefields.h"
#include "core/base/prompts.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"
#include "registry/price_table.h"

namespace {

using zub::ClientDataSet;

// ------------------------------------------------------------------ options

struct Options {
    zub::DbSettings db;
    QDate month;
    int reps = 5;
    int warmups = 1;
    QStringList only;
    QString clientCnf;   // option file of the command-line client
    QString probe;       // the program's start-up probe
    QString hello;       // the Qt hello-world
    QString probeConfig; // settings file the probe starts with
};

const QStringList kOps = {"deposit", "open",  "filter", "sort",         "locate", "aggregates", "edits",   "apply",
                          "grid",  "memory", "month-select", "places", "startup",    "explain"};

[[noreturn]] void usage(const QString &why)
{
    std::fprintf(stderr,
                 "%s\nusage: zubbench --host H --port P --user U --database D --month YYYY-MM\n"
                 "                [--reps N] [--warmups N] [--only op,op...] [--client-cnf FILE]\n"
                 "                [--probe FILE --hello FILE --probe-config FILE]\n"
                 "The password comes from ZUB_BENCH_DB_PASS. Operations: %s\n",
                 qPrintable(why), qPrintable(kOps.join(u',')));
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
        else if (a == "--month") o.month = QDate::fromString(next() + "-01", "yyyy-MM-dd");
        else if (a == "--reps") o.reps = std::max(1, next().toInt());
        else if (a == "--warmups") o.warmups = std::max(0, next().toInt());
        else if (a == "--only") o.only = next().split(u',', Qt::SkipEmptyParts);
        else if (a == "--client-cnf") o.clientCnf = next();
        else if (a == "--probe") o.probe = next();
        else if (a == "--hello") o.hello = next();
        else if (a == "--probe-config") o.probeConfig = next();
        else usage("unknown option " + a);
    }
    if (o.db.host.isEmpty() || o.db.user.isEmpty() || o.db.database.isEmpty() || !o.month.isValid())
        usage("host, user, database and month are required");
    for (const QString &op : o.only)
        if (!kOps.contains(op))
            usage("unknown operation " + op);
    return o;
}

// ------------------------------------------------------------------ measuring

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

size_t heapBytes()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Line {
    QString key;
    QString label;
    double goal = 0;      // 0: no goal
    QString unit = "ms";
    std::vector<double> program, floor;
};

// One side of a comparison: prepare and finish are not timed.
struct Side {
    std::function<void()> prepare, run, finish;
};

void measure(Line &line, bool record, bool programFirst, const Side &program, const Side &floor)
{
    auto one = [&](const Side &s, std::vector<double> &out) {
        if (s.prepare)
            s.prepare();
        const double t0 = nowMs();
        s.run();
        const double t = nowMs() - t0;
        if (s.finish)
            s.finish();
        if (record)
            out.push_back(t);
    };
    if (programFirst) {
        one(program, line.program);
        one(floor, line.floor);
    } else {
        one(floor, line.floor);
        one(program, line.program);
    }
}

// ------------------------------------------------------------------ prompts

// Nothing is shown during a measurement; the last text is kept for errors.
class SilentPrompts : public zub::Prompts {
public:
    QString last;
    void message(const QString &t) override { last = t; }
    void error(const QString &t) override { last = t; }
    int question(const QString &, const QString &) override { return zub::mrNo; }
    int confirm2(const QString &, const QString &, const QString &, const QString &) override { return zub::mrCancel; }
    int confirm3(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return zub::mrCancel;
    }
    bool inputText(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void progressStart(const QString &, bool) override {}
    bool progress(const QString &, qint64, qint64) override { return true; }
    void progressEnd() override {}
};

// ------------------------------------------------------------------ the floor

// The month's rows as bare Qt keeps them: one list of values per row.
struct FloorTable {
    QStringList names;
    std::vector<QList<QVariant>> rows;
    int col(const QString &name) const { return int(names.indexOf(name)); }
};

void floorOpen(FloorTable &t, QSqlDatabase db, const QDate &first, const QDate &next)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select * from zubernacolo where data >= ? and data < ?"));
    q.addBindValue(first);
    q.addBindValue(next);
    if (!q.exec())
        throw zub::DbError(q.lastError().text());
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    t.names.clear();
    for (int i = 0; i < n; ++i)
        t.names << rec.fieldName(i);
    if (q.size() > 0)
        t.rows.reserve(size_t(q.size()));
    while (q.next()) {
        QList<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        t.rows.push_back(std::move(row));
    }
}

// The rows' order by one column, nulls first: each row's key extracted once,
// then a stable sort of the keys.
template <class KeyFn>
std::vector<int> floorSortedBy(const FloorTable &t, int col, const KeyFn &key)
{
    std::vector<std::pair<double, int>> keys;
    keys.reserve(t.rows.size());
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const QVariant &v = t.rows[i][col];
        keys.emplace_back(v.isNull() ? -std::numeric_limits<double>::infinity() : key(v), int(i));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const auto &k : keys)
        order.push_back(k.second);
    return order;
}

QString floorText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: return v.toString();
    }
}

class FloorModel : public QAbstractTableModel {
public:
    explicit FloorModel(const FloorTable *t) : m_t(t) {}
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : int(m_t->rows.size()); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : int(m_t->names.size()); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return QVariant();
        return floorText(m_t->rows[size_t(i.row())][i.column()]);
    }
    void reset() { beginResetModel(); endResetModel(); }

private:
    const FloorTable *m_t;
};

const QCollator &titleCollator()
{
    static QCollator c = [] {
        QCollator col(QLocale(QLocale::Portuguese, QLocale::Brazil));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        return col;
    }();
    return c;
}

// ------------------------------------------------------------------ statements

// Values for the parameters of the stored statements, by name: the month in
// every form the statements use, and a payer, professional, place and
// request date that have rows in that month. A name not known here gets the
// month's first day, or the next month's first day when it names an end.
struct MonthValues {
    QDate first, next;
    QString payer, place, invoiceIssuer, invoiceNumber;
    int professional = 0, invoiceId = 0;
    QDate requestDate;

    QVariant value(const QString &name) const
    {
        const QString n = name.toLower();
        const QString pattern = first.toString(QStringLiteral("yyyy-MM")) + u'%';
        if (n == "trab" || n == "mes_trabalho" || n == "comp" || n == "origem" || n == "mes")
            return pattern;
        if (n == "pag" || n == "id_prest")
            return payer;
        if (n == "id_nome" || n == "numero")
            return professional;
        if (n == "loc" || n.startsWith("loc_dep"))
            return n == "loc" || n == "loc_dep1" ? place : QString();
        if (n == "dt_solic")
            return requestDate;
        if (n == "ano_dep")
            return first.year();
        if (n == "dttrab")
            return first.year() * 100 + first.month();
        if (n == "prestadorid")
            return invoiceIssuer;
        if (n == "n_not")
            return invoiceNumber;
        if (n == "idnota" || n == "ref_nota")
            return invoiceId;
        static const QRegularExpression endRe(QStringLiteral("(fim|ate|end|fin|prox|next|sup)"));
        return endRe.match(n).hasMatch() ? next : first;
    }
};

MonthValues monthValues(QSqlDatabase db, const QDate &first)
{
    MonthValues m;
    m.first = first;
    m.next = first.addMonths(1);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_prestador_pagador, count(*) n from zubernacolo where data >= ? and data < ? "
                             "group by id_prestador_pagador order by n desc limit 1"));
    q.addBindValue(m.first);
    q.addBindValue(m.next);
    if (q.exec() && q.next())
        m.payer = q.value(0).toString();
    q.prepare(QStringLiteral("select id_nome, loc_zub, dt_solic_nota from zubernacolo where data >= ? and data < ? "
                             "and id_prestador_pagador = ? and dt_solic_nota is not null limit 1"));
    q.addBindValue(m.first);
    q.addBindValue(m.next);
    q.addBindValue(m.payer);
    if (q.exec() && q.next()) {
        m.professional = q.value(0).toInt();
        m.place = q.value(1).toString();
        m.requestDate = q.value(2).toDate();
    }
    q.prepare(QStringLiteral("select id_cont, prestador_id_cont, num_nota from contnotas where dt_trabalhos >= ? "
                             "and dt_trabalhos < ? limit 1"));
    q.addBindValue(m.first);
    q.addBindValue(m.next);
    if (q.exec() && q.next()) {
        m.invoiceId = q.value(0).toInt();
        m.invoiceIssuer = q.value(1).toString();
        m.invoiceNumber = q.value(2).toString();
    }
    return m;
}

// Runs a statement with named parameters and reads every row; returns the row count.
int runListing(QSqlDatabase db, const QString &sql, const MonthValues &mv, const QString &prefix = QString())
{
    const zub::ParsedSql p = zub::parseNamedParams(sql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(prefix + p.sql))
        throw zub::DbError(q.lastError().text());
    for (const QString &n : p.names)
        q.addBindValue(mv.value(n));
    if (!q.exec())
        throw zub::DbError(q.lastError().text());
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

// How a statement selects its month: each form found in its text.
QStringList monthForms(const QString &sql)
{
    static const QString dateCol = QStringLiteral("\\b(data|dt_trabalhos|compet_cont|emissao_cont|comp|compet_ret)");
    static const QList<QPair<QRegularExpression, QString>> forms = {
        {QRegularExpression(dateCol + "\\s+like\\b", QRegularExpression::CaseInsensitiveOption), "LIKE"},
        {QRegularExpression("\\byear\\s*\\(", QRegularExpression::CaseInsensitiveOption), "year()"},
        {QRegularExpression("\\bmonth\\s*\\(", QRegularExpression::CaseInsensitiveOption), "month()"},
        {QRegularExpression("\\byear_month\\b", QRegularExpression::CaseInsensitiveOption), "extract(year_month)"},
        {QRegularExpression(dateCol + "\\s*(>=|between)", QRegularExpression::CaseInsensitiveOption), "date range"},
    };
    QStringList out;
    for (const auto &[re, form] : forms)
        if (re.match(sql).hasMatch())
            out << form;
    return out;
}

// The month listings that the data module stores (and the price tables' month
// listings): statements over production, invoices or price tables with a
// month condition.
QList<QPair<QString, QString>> monthListings(zub::Tdm &dm)
{
    static const QRegularExpression tableRe(QStringLiteral("\\b(zubernacolo|contnotas|procedimentos)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QString, QString>> out;
    QSet<zub::Query *> seen;
    QStringList names = dm.dataSetNames();
    names.sort();
    for (const QString &name : names) {
        ClientDataSet *ds = dm.dataSet(name);
        if (!ds->query() || seen.contains(ds->query()))
            continue;
        seen.insert(ds->query());
        const QString sql = ds->query()->sql();
        if (tableRe.match(sql).hasMatch() && !monthForms(sql).isEmpty())
            out << qMakePair(name + " (" + ds->query()->objectName() + ")", sql);
    }
    out << qMakePair(QStringLiteral("price table listing"), zub::price_table::kListSql);
    out << qMakePair(QStringLiteral("price table copy source"), zub::price_table::countSourceSql());
    return out;
}

// ------------------------------------------------------------------ whole processes

double runProcess(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double t0 = nowMs();
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        throw zub::DbError("could not run " + program);
    const double t = nowMs() - t0;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw zub::DbError(QStringLiteral("%1 ended with status %2").arg(program).arg(p.exitCode()));
    return t;
}

// ------------------------------------------------------------------ the report

QString fmtValue(double v, const QString &unit)
{
    if (std::isnan(v))
        return "-";
    if (unit == "B")
        return QString::number(qRound64(v)) + " B";
    if (v >= 100)
        return QString::number(v, 'f', 0) + " ms";
    if (v >= 1)
        return QString::number(v, 'f', 1) + " ms";
    return QString::number(v, 'f', 3) + " ms";
}

void printTable(const std::vector<Line> &lines)
{
    std::printf("%-56s %12s %12s %9s %5s\n", "operation", "program", "floor", "ratio", "goal");
    for (const Line &l : lines) {
        if (l.program.empty())
            continue;
        const double a = median(l.program), b = median(l.floor);
        const double ratio = b > 0 ? a / b : std::nan("");
        const QString goal = l.goal > 0 ? QString::number(l.goal, 'f', 1) : QStringLiteral("-");
        const QString mark = l.goal > 0 && ratio > l.goal ? QStringLiteral(" *") : QString();
        std::printf("%-56s %12s %12s %9s %5s%s\n", qPrintable(l.label), qPrintable(fmtValue(a, l.unit)),
                    qPrintable(fmtValue(b, l.unit)),
                    qPrintable(std::isnan(ratio) ? QStringLiteral("-") : QString::number(ratio, 'f', 2)),
                    qPrintable(goal), qPrintable(mark));
    }
    std::printf("(* above its goal)\n");
}

void explainListings(QSqlDatabase db, zub::Tdm &dm, const MonthValues &mv)
{
    std::printf("\nEXPLAIN of the month listings (month %s, payer %s):\n",
                qPrintable(mv.first.toString("yyyy-MM")), qPrintable(mv.payer));
    int fullScans = 0, notRange = 0;
    for (const auto &[name, sql] : monthListings(dm)) {
        const QStringList forms = monthForms(sql);
        if (forms != QStringList{QStringLiteral("date range")})
            ++notRange;
        const zub::ParsedSql p = zub::parseNamedParams(sql);
        QSqlQuery q(db);
        QStringList parts;
        bool scans = false;
        if (!q.prepare(QStringLiteral("EXPLAIN ") + p.sql)) {
            parts << "cannot explain: " + q.lastError().text();
        } else {
            for (const QString &n : p.names)
                q.addBindValue(mv.value(n));
            if (!q.exec()) {
                parts << "cannot explain: " + q.lastError().text();
            } else {
                const QSqlRecord rec = q.record();
                const int cTable = rec.indexOf("table"), cType = rec.indexOf("type"), cKey = rec.indexOf("key"),
                          cRows = rec.indexOf("rows"), cExtra = rec.indexOf("Extra");
                while (q.next()) {
                    const QString table = q.value(cTable).toString();
                    const QString type = q.value(cType).toString();
                    const bool big = table == "zubernacolo" || table == "contnotas";
                    const bool full = big && (type == "ALL" || type == "index");
                    scans = scans || full;
                    parts << QStringLiteral("%1 %2 key=%3 rows=%4%5%6")
                                 .arg(table, type, q.value(cKey).isNull() ? "-" : q.value(cKey).toString(),
                                      q.value(cRows).toString(),
                                      q.value(cExtra).toString().isEmpty() ? "" : " (" + q.value(cExtra).toString() + ")",
                                      full ? "  FULL SCAN" : "");
                }
            }
        }
        if (scans)
            ++fullScans;
        std::printf("  %s, month by %s%s\n", qPrintable(name), qPrintable(forms.join(", ")),
                    scans ? "  <- reads a whole table" : "");
        for (const QString &part : parts)
            std::printf("      %s\n", qPrintable(part));
    }
    std::printf("%d month listing(s) read all of zubernacolo or contnotas; %d select the month otherwise than "
                "by a date range alone.\n",
                fullScans, notRange);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Options opt = parseOptions(app.arguments());
    auto wanted = [&](const QString &op) { return opt.only.isEmpty() || opt.only.contains(op); };
    const double started = nowMs();

    try {
        zub::DbConnection conn(QStringLiteral("bench"));
        conn.setSettings(opt.db);
        conn.connect();
        QSqlDatabase db = conn.database();
        const QDate first = opt.month, next = opt.month.addMonths(1);

        QSqlQuery count(db);
        count.exec(QStringLiteral("select count(*) from zubernacolo"));
        count.next();
        const qlonglong allRows = count.value(0).toLongLong();
        count.prepare(QStringLiteral("select count(*) from zubernacolo where data >= ? and data < ?"));
        count.addBindValue(first);
        count.addBindValue(next);
        count.exec();
        count.next();
        const qlonglong monthRows = count.value(0).toLongLong();

        // The program's side: a dataset of the month over the production table,
        // declared as the program declares it, with its data source.
        zub::Query query(&conn, QStringLiteral("m_sq_bench"));
        query.setSql(QStringLiteral("select * from zubernacolo where data >= :ini and data < :fim"));
        query.setParam(QStringLiteral("ini"), first);
        query.setParam(QStringLiteral("fim"), next);
        ClientDataSet ds(&query, QStringLiteral("cds_bench"));
        ds.declare(zub::tablefields::zubernacolo);
        ds.setUpdateTable(QStringLiteral("zubernacolo"));
        ds.addIndex(QStringLiteral("v_prof_ASC"), QStringLiteral("v_prof"), false);
        ds.addIndex(QStringLiteral("data_ASC"), QStringLiteral("data"), false);
        ds.addIndex(QStringLiteral("nome_ASC"), QStringLiteral("nome"), false);
        zub::DataSource source(&ds, QStringLiteral("ds_bench"));
        zub::DbGrid grid;
        grid.setDataSource(&source);

        FloorTable ft;
        FloorModel floorModel(&ft);
        QTableView floorView;
        floorView.setModel(&floorModel);

        const MonthValues mv = monthValues(db, first);

        std::vector<Line> lines;
        auto line = [&](const QString &key, const QString &label, double goal, const QString &unit = "ms") -> Line & {
            lines.push_back(Line{key, label, goal, unit, {}, {}});
            return lines.back();
        };
        lines.reserve(16);
        Line &lOpen = line("open", "open a month into a dataset", 1.5);
        Line &lFilter = line("filter", "setFilter", 1.5);
        Line &lSortNum = line("sort", "sort by a number index", 1.5);
        Line &lSortDate = line("sort", "sort by a date index", 1.5);
        Line &lLocate = line("locate", "locate a key 1,000 times (against a hash)", 1.5);
        Line &lAggr = line("aggregates", "5 aggregates", 1.5);
        Line &lEdits = line("edits", "100 edits while a title sort (nome) is active", 1.5);
        Line &lApply = line("apply", "applyUpdates of 1,000 rows by all columns", 1.5);
        Line &lGrid = line("grid", "every cell through the grid model (no column list)", 1.5);
        Line &lMem = line("memory", "memory per cached row", 1.1, "B");
        Line &lMonth = line("month-select", "a month's select * via the client: LIKE / date range", 0);
        Line &lPlaces = line("places", "places listing (m_gera_locais): stored / date range", 1.5);
        Line &lStart = line("startup", "start-up to the painted login panel / Qt hello-world", 1.3);
        Line &lDeposit = line("deposit", "a deposit-list run of one payer-month / its statements replayed", 1.5);

        int rows = 0;
        std::vector<QVariant> locateKeys;
        // Marks the rows that the apply writes, different in every run.
        const QString runId = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
        const bool inMemory = wanted("open") || wanted("memory") || wanted("filter") || wanted("sort") ||
                              wanted("locate") || wanted("aggregates") || wanted("edits") || wanted("apply") ||
                              wanted("grid");
        for (int rep = 0; inMemory && rep < opt.warmups + opt.reps; ++rep) {
            const bool record = rep >= opt.warmups;
            const bool programFirst = rep % 2 == 0;
            std::fprintf(stderr, "run %d of %d%s\n", rep + 1, opt.warmups + opt.reps, record ? "" : " (warm-up)");

            // Opening, and the memory each side keeps for the month.
            size_t before = 0;
            std::vector<double> memProgram, memFloor;
            measure(lOpen, record && wanted("open"), programFirst,
                    {[&] { ds.close(); before = heapBytes(); },
                     [&] { ds.open(); },
                     [&] { memProgram.push_back(double(heapBytes() - before) / std::max(1, ds.recordCount())); }},
                    {[&] {
                         std::vector<QList<QVariant>>().swap(ft.rows);
                         before = heapBytes();
                     },
                     [&] { floorOpen(ft, db, first, next); },
                     [&] { memFloor.push_back(double(heapBytes() - before) / std::max<size_t>(1, ft.rows.size())); }});
            floorModel.reset();
            if (record && wanted("memory")) {
                lMem.program.push_back(memProgram.back());
                lMem.floor.push_back(memFloor.back());
            }
            rows = ds.recordCount();
            if (rows != int(ft.rows.size()) || rows < 2000)
                throw zub::DbError(QStringLiteral("the month has %1 rows in the dataset and %2 in the floor; "
                                                  "at least 2,000 are needed")
                                       .arg(rows)
                                       .arg(ft.rows.size()));
            const int cNumero = ft.col("numero"), cPayer = ft.col("id_prestador_pagador"), cProf = ft.col("v_prof"),
                      cData = ft.col("data"), cNome = ft.col("nome"), cVzub = ft.col("vzub"),
                      cVmr = ft.col("v_menos_reten"), cTx = ft.col("tx_zelpa"), cObs = ft.col("obs_zub");

            if (wanted("filter")) {
                // The rows of the month's main payer worth more than 100.
                const QString payer = mv.payer;
                int programCount = 0, floorCount = 0;
                std::vector<int> view;
                measure(lFilter, record, programFirst,
                        {nullptr,
                         [&] {
                             ds.setFilter([payer](const ClientDataSet::RowRef &r) {
                                 return r.value("id_prestador_pagador").toString() == payer &&
                                        r.value("v_prof").toDouble() > 100.0;
                             });
                         },
                         [&] {
                             programCount = ds.recordCount();
                             ds.clearFilter();
                         }},
                        {[&] { view.clear(); },
                         [&] {
                             for (int i = 0; i < rows; ++i) {
                                 const QList<QVariant> &r = ft.rows[size_t(i)];
                                 if (r[cPayer].toString() == payer && r[cProf].toDouble() > 100.0)
                                     view.push_back(i);
                             }
                         },
                         [&] { floorCount = int(view.size()); }});
                if (programCount != floorCount)
                    std::fprintf(stderr, "filter: %d rows in the dataset, %d in the floor\n", programCount, floorCount);
            }

            if (wanted("sort")) {
                std::vector<int> order;
                const struct {
                    Line &line;
                    const char *index;
                    int column;
                    std::function<double(const QVariant &)> key;
                } sorts[] = {
                    {lSortNum, "v_prof_ASC", cProf, [](const QVariant &v) { return v.toDouble(); }},
                    {lSortDate, "data_ASC", cData, [](const QVariant &v) { return double(v.toDate().toJulianDay()); }},
                };
                for (const auto &s : sorts) {
                    measure(s.line, record, programFirst,
                            {nullptr, [&] { ds.setIndexName(s.index); }, [&] { ds.setIndexName(QString()); }},
                            {nullptr, [&] { order = floorSortedBy(ft, s.column, s.key); }, nullptr});
                }
            }

            if (wanted("locate")) {
                locateKeys.clear();
                for (int k = 0; k < 1000; ++k)
                    locateKeys.push_back(ft.rows[size_t((qint64(k) * 7919 + 13) % rows)][cNumero]);
                int programFound = 0, floorFound = 0;
                measure(lLocate, record, programFirst,
                        {[&] { programFound = 0; },
                         [&] {
                             for (const QVariant &key : locateKeys)
                                 programFound += ds.locate("numero", key) ? 1 : 0;
                         }, nullptr},
                        {[&] { floorFound = 0; },
                         [&] {
                             QHash<int, int> byKey;
                             byKey.reserve(rows);
                             for (int i = 0; i < rows; ++i)
                                 byKey.insert(ft.rows[size_t(i)][cNumero].toInt(), i);
                             for (const QVariant &key : locateKeys)
                                 floorFound += byKey.contains(key.toInt()) ? 1 : 0;
                         }, nullptr});
                if (programFound != 1000 || floorFound != 1000)
                    std::fprintf(stderr, "locate: %d found by the dataset, %d by the floor\n", programFound, floorFound);
            }

            if (wanted("aggregates")) {
                double programSum = 0, floorSum = 0;
                measure(lAggr, record, programFirst,
                        {nullptr, [&] {
                             programSum = ds.aggregate(zub::AggregateKind::Sum, "v_prof").toDouble() +
                                          ds.aggregate(zub::AggregateKind::Sum, "vzub").toDouble() +
                                          ds.aggregate(zub::AggregateKind::Sum, "v_menos_reten").toDouble() +
                                          ds.aggregate(zub::AggregateKind::Avg, "tx_zelpa").toDouble() +
                                          ds.aggregate(zub::AggregateKind::Max, "data").toDate().toJulianDay();
                         }, nullptr},
                        {nullptr, [&] {
                             auto sum = [&](int c, int *count = nullptr) {
                                 double s = 0;
                                 int n = 0;
                                 for (const QList<QVariant> &r : ft.rows)
                                     if (!r[c].isNull()) {
                                         s += r[c].toDouble();
                                         ++n;
                                     }
                                 if (count)
                                     *count = n;
                                 return s;
                             };
                             int n = 0;
                             const double tx = sum(cTx, &n);
                             QDate last;
                             for (const QList<QVariant> &r : ft.rows)
                                 if (!r[cData].isNull() && (!last.isValid() || r[cData].toDate() > last))
                                     last = r[cData].toDate();
                             floorSum = sum(cProf) + sum(cVzub) + sum(cVmr) + (n ? tx / n : 0) + last.toJulianDay();
                         }, nullptr});
                if (std::abs(programSum - floorSum) > 1e-6 * std::max(1.0, std::abs(floorSum)))
                    std::fprintf(stderr, "aggregates differ: %.6f and %.6f\n", programSum, floorSum);
            }

            if (wanted("edits")) {
                // A title sort by name is active; 100 rows get another
                // professional's name and move to their new place.
                std::vector<int> order;
                std::vector<QString> keys;
                std::vector<QString> namesBefore;
                std::vector<QString> newNames;
                for (int k = 0; k < 100; ++k)
                    newNames.push_back(ft.rows[size_t((qint64(k) * 104729 + 7) % rows)][cNome].toString());
                auto position = [&](int k) { return int((qint64(k) * 7919 + 101) % rows); };
                measure(lEdits, record, programFirst,
                        {[&] { ds.setIndexName("nome_ASC"); },
                         [&] {
                             for (int k = 0; k < 100; ++k) {
                                 ds.moveTo(position(k));
                                 ds.setValue("nome", newNames[size_t(k)]);
                                 ds.post();
                             }
                         },
                         [&] {
                             ds.cancelUpdates();
                             ds.setIndexName(QString());
                         }},
                        {[&] {
                             const QCollator &col = titleCollator();
                             order.resize(size_t(rows));
                             keys.resize(size_t(rows));
                             for (int i = 0; i < rows; ++i) {
                                 order[size_t(i)] = i;
                                 keys[size_t(i)] = ft.rows[size_t(i)][cNome].toString();
                             }
                             std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                                 return col.compare(keys[size_t(a)], keys[size_t(b)]) < 0;
                             });
                             namesBefore = keys;
                         },
                         [&] {
                             const QCollator &col = titleCollator();
                             for (int k = 0; k < 100; ++k) {
                                 const size_t pos = size_t(position(k));
                                 const int row = order[pos];
                                 const QString &name = newNames[size_t(k)];
                                 ft.rows[size_t(row)][cNome] = name;
                                 keys[size_t(row)] = name;
                                 order.erase(order.begin() + qsizetype(pos));
                                 const auto at = std::upper_bound(order.begin(), order.end(), row, [&](int a, int b) {
                                     return col.compare(keys[size_t(a)], keys[size_t(b)]) < 0;
                                 });
                                 order.insert(at, row);
                             }
                         },
                         [&] {
                             // Back to the rows as read, as the dataset's cancelUpdates does.
                             for (int i = 0; i < rows; ++i)
                                 ft.rows[size_t(i)][cNome] = namesBefore[size_t(i)];
                         }});
            }

            if (wanted("apply")) {
                // The dataset writes its first 1,000 rows, the floor the next
                // 1,000, each row found by all its columns.
                const QString tagProgram = QStringLiteral("bench %1 %2 a").arg(runId).arg(rep);
                const QString tagFloor = QStringLiteral("bench %1 %2 b").arg(runId).arg(rep);
                zub::ApplyResult result;
                int floorApplied = 0;
                measure(lApply, record, programFirst,
                        {[&] {
                             for (int i = 0; i < 1000; ++i) {
                                 ds.moveTo(i);
                                 ds.setValue("obs_zub", tagProgram);
                                 ds.post();
                             }
                         },
                         [&] { result = ds.applyUpdates(0, false); }, nullptr},
                        {nullptr,
                         [&] {
                             QStringList where;
                             for (const QString &n : ft.names)
                                 where << QStringLiteral("`%1` <=> ?").arg(n);
                             db.transaction();
                             QSqlQuery u(db);
                             u.prepare(QStringLiteral("UPDATE zubernacolo SET obs_zub=? WHERE ") +
                                       where.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"));
                             floorApplied = 0;
                             for (int i = 1000; i < 2000; ++i) {
                                 QList<QVariant> &r = ft.rows[size_t(i)];
                                 u.addBindValue(tagFloor);
                                 for (const QVariant &v : r)
                                     u.addBindValue(v);
                                 if (u.exec() && u.numRowsAffected() == 1) {
                                     r[cObs] = tagFloor;
                                     ++floorApplied;
                                 }
                             }
                             db.commit();
                         },
                         nullptr});
                if (result.applied != 1000 || floorApplied != 1000)
                    std::fprintf(stderr, "apply: %d rows written by the dataset (%s), %d by the floor\n",
                                 result.applied, qPrintable(result.messages.value(0)), floorApplied);
            }

            if (wanted("grid")) {
                qint64 programChars = 0, floorChars = 0;
                auto allCells = [](QAbstractItemModel *m, qint64 &chars) {
                    chars = 0;
                    const int nr = m->rowCount(), nc = m->columnCount();
                    for (int r = 0; r < nr; ++r)
                        for (int c = 0; c < nc; ++c)
                            chars += m->data(m->index(r, c), Qt::DisplayRole).toString().size();
                };
                measure(lGrid, record, programFirst, {nullptr, [&] { allCells(grid.model(), programChars); }, nullptr},
                        {nullptr, [&] { allCells(&floorModel, floorChars); }, nullptr});
            }
        }

        if (wanted("month-select")) {
            if (opt.clientCnf.isEmpty())
                throw zub::DbError("month-select needs --client-cnf");
            const QString like = QStringLiteral("select * from zubernacolo where data like '%1%'")
                                     .arg(first.toString(QStringLiteral("yyyy-MM")));
            const QString range = QStringLiteral("select * from zubernacolo where data >= '%1' and data < '%2'")
                                      .arg(first.toString(Qt::ISODate), next.toString(Qt::ISODate));
            const QStringList base = {"--defaults-file=" + opt.clientCnf, opt.db.database, "-e"};
            const auto env = QProcessEnvironment::systemEnvironment();
            for (int rep = 0; rep < opt.warmups + opt.reps; ++rep) {
                const bool record = rep >= opt.warmups;
                measure(lMonth, record, rep % 2 == 0, {nullptr, [&] { runProcess("mariadb", base + QStringList{like}, env); }, nullptr},
                        {nullptr, [&] { runProcess("mariadb", base + QStringList{range}, env); }, nullptr});
            }
        }

        zub::AppSettings settings;
        settings.loginDb = opt.db;
        zub::Tdm dm(settings);

        if (wanted("deposit")) {
            // The program's run of the month's main payer at one of its places,
            // against the same statements (recorded from the program) replayed by
            // a bare QSqlQuery loop in one transaction.
            SilentPrompts silent;
            zub::setPrompts(&silent);
            zub::settings() = settings;
            zub::dm = &dm;
            dm.cds_cad_emp->open();
            if (!dm.cds_cad_emp->locate("id_prest", mv.payer.toInt()))
                throw zub::DbError("deposit: the payer " + mv.payer + " is not registered");
            zub::DepositParams p;
            p.payer = zub::DepositPayer::fromCurrentRow(dm.cds_cad_emp);
            p.workDate = first.addDays(9);
            p.places = {mv.place, "", "", "", "", "", ""};
            p.modo = "p";
            p.login = "bench";
            std::vector<std::pair<QString, QVariantList>> statements;
            zub::DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &values, bool answered) {
                if (!answered)
                    statements.emplace_back(sql, values);
            });
            if (zub::runDepositList(p) != zub::DepositOutcome::Ran)
                throw zub::DbError("deposit: the run did not run: " + silent.last);
            zub::DbConnection::setFaultHookForTests(nullptr);
            QSqlDatabase replayDb = dm.my_conexao_med->database();
            int rowsRead = 0;
            for (int rep = 0; rep < opt.warmups + opt.reps; ++rep) {
                const bool record = rep >= opt.warmups;
                measure(lDeposit, record, rep % 2 == 0,
                        {nullptr,
                         [&] {
                             if (zub::runDepositList(p) != zub::DepositOutcome::Ran)
                                 throw zub::DbError("deposit: the run failed: " + silent.last);
                         },
                         nullptr},
                        {nullptr,
                         [&] {
                             rowsRead = 0;
                             for (const auto &[sql, values] : statements) {
                                 QSqlQuery q(replayDb);
                                 q.setForwardOnly(true);
                                 bool ok;
                                 if (values.isEmpty()) {
                                     ok = q.exec(sql);
                                 } else {
                                     ok = q.prepare(sql);
                                     for (int i = 0; ok && i < values.size(); ++i)
                                         q.bindValue(i, values[i]);
                                     ok = ok && q.exec();
                                 }
                                 if (!ok)
                                     throw zub::DbError("deposit replay: " + q.lastError().text());
                                 while (q.isSelect() && q.next())
                                     ++rowsRead;
                             }
                         },
                         nullptr});
            }
            std::fprintf(stderr, "deposit: %zu statements a run, %d rows read by the replay\n", statements.size(),
                         rowsRead);
            if (qEnvironmentVariableIsSet("ZUB_BENCH_SLOWEST")) {
                // Which statements of the run take the time.
                std::vector<std::pair<double, QString>> times;
                for (const auto &[sqlText, values] : statements) {
                    const QString &sql = sqlText;
                    QSqlQuery q(replayDb);
                    q.setForwardOnly(true);
                    const double t0 = nowMs();
                    if (values.isEmpty())
                        q.exec(sql);
                    else {
                        q.prepare(sql);
                        for (int i = 0; i < values.size(); ++i)
                            q.bindValue(i, values[i]);
                        q.exec();
                    }
                    while (q.isSelect() && q.next()) {
                    }
                    times.emplace_back(nowMs() - t0, sqlText);
                }
                // Summed by statement text: a loop's statement counts as one line.
                QHash<QString, std::pair<double, int>> bySql;
                for (const auto &[ms, sql] : times) {
                    auto &e = bySql[sql];
                    e.first += ms;
                    ++e.second;
                }
                std::vector<std::pair<double, QString>> sums;
                for (auto it = bySql.begin(); it != bySql.end(); ++it)
                    sums.emplace_back(it->first, QStringLiteral("%1 x  ").arg(it->second) + it.key());
                std::sort(sums.begin(), sums.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
                for (size_t i = 0; i < std::min<size_t>(6, sums.size()); ++i)
                    std::fprintf(stderr, "%9.1f ms  %s\n", sums[i].first, qPrintable(sums[i].second.simplified()));
            }
            zub::dm = nullptr;
            zub::setPrompts(nullptr);
        }

        if (wanted("places")) {
            // The stored statement as the screen runs it, against the same
            // statement selecting the month as a date range.
            const QString stored = dm.query(QStringLiteral("m_gera_locais"))->sql();
            QString ranged = stored;
            static const QRegularExpression likeRe(QStringLiteral("\\bdata\\s+like\\s+:trab\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
            ranged.replace(likeRe, QStringLiteral("data >= :trab_ini and data < :trab_fim"));
            int a = 0, b = 0;
            for (int rep = 0; rep < opt.warmups + opt.reps; ++rep) {
                const bool record = rep >= opt.warmups;
                measure(lPlaces, record, rep % 2 == 0, {nullptr, [&] { a = runListing(db, stored, mv); }, nullptr},
                        {nullptr, [&] { b = runListing(db, ranged, mv); }, nullptr});
            }
            if (a != b)
                std::fprintf(stderr, "places: %d rows by the stored statement, %d by the date range\n", a, b);
        }

        if (wanted("startup")) {
            if (opt.probe.isEmpty() || opt.hello.isEmpty() || opt.probeConfig.isEmpty())
                throw zub::DbError("startup needs --probe, --hello and --probe-config");
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("ZUB_CONFIG", opt.probeConfig);
            if (!env.contains("QT_QPA_PLATFORM"))
                env.insert("QT_QPA_PLATFORM", "offscreen");
            for (int rep = 0; rep < opt.warmups + opt.reps; ++rep) {
                const bool record = rep >= opt.warmups;
                measure(lStart, record, rep % 2 == 0, {nullptr, [&] { runProcess(opt.probe, {}, env); }, nullptr},
                        {nullptr, [&] { runProcess(opt.hello, {}, env); }, nullptr});
            }
        }

        std::printf("\nMonth %s: %lld of %lld production rows; medians of %d runs after %d warm-up; "
                    "program and floor alternate.\n",
                    qPrintable(first.toString("yyyy-MM")), monthRows, allRows, opt.reps, opt.warmups);
        printTable(lines);

        if (wanted("explain"))
            explainListings(db, dm, mv);
        std::printf("\nbench took %.0f s\n", (nowMs() - started) / 1000);
    } catch (const zub::DbError &e) {
        std::fprintf(stderr, "bench failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
