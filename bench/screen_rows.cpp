// The program's screens as the office uses them: its main window and data
// module, logged in on the login panel as the bench's user, each page shown
// for the first time, and the deposit run made through its screen; against the
// statements each of them sent, run bare or by the command-line client. Each
// showing and the run count their statements against the number their screen
// asks for (statement_count.h): a page's showing one for each list it shows,
// counted again on the small data set of the demo contract; the run the
// statements of its steps, counted again on its payer-month's quietest place.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <memory>

#include "bench.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/kit/listchooser.h"
#include "core/kit/longrun.h"
#include "core/shell/u_sistema.h"
#include "floor.h"
#include "payout/deposit_run.h"
#include "payout/payout_data.h"
#include "screens.h"
#include "shell.h"
#include "silentprompts.h"
#include "statement_count.h"

namespace bench {

namespace {

// The main window and its pages as start-up makes them, shown, with no data
// module: a page shown here is painted without being bound to any data.
class BareShell {
public:
    BareShell()
    {
        zub::setPrompts(&silent());
        win = new zub::Tf_sistema;
        zub::f_sistema = win;
        win->setScreens(zub::screenTable());
        win->show();
        settleWindow();
    }
    ~BareShell()
    {
        delete win;
        zub::f_sistema = nullptr;
    }
    // Brings a page to the front as the window's stack of pages does, and
    // nothing else.
    void bringToFront(QWidget *page)
    {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        if (!stack)
            throw zub::DbError(QStringLiteral("the page %1 is not in the window's stack").arg(page->objectName()));
        stack->setCurrentWidget(page);
    }
    zub::Tf_sistema *win = nullptr;
};

// The pages whose screens are built: the rows of the table of screens that
// make a screen of their own.
QStringList builtPages()
{
    QStringList out;
    for (const zub::ScreenDef &d : zub::screenTable())
        if (d.make)
            out << QString::fromLatin1(d.panel);
    out.sort();
    return out;
}

QStringList paintedAnswer(bool seen)
{
    return {seen ? QStringLiteral("painted") : QStringLiteral("not painted")};
}

QString shortSql(const QString &sql)
{
    return sql.simplified().left(90);
}

// What the datasets opened by a piece of work read: statement, dataset, rows.
QStringList opened(const std::vector<Statement> &statements)
{
    QStringList out;
    for (const Statement &s : statements)
        if (!s.dataSet.isEmpty())
            out << QStringLiteral("%1 | %2 | %3 rows").arg(shortSql(s.sql), s.dataSet).arg(s.rows);
    return out;
}

// A value of a result list as the compared text: what the dataset holds, or
// what the client printed for a field of that type.
QString resultText(const zub::FieldDef &f, const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (f.type) {
    case zub::FieldType::Float:
        return zub::generalFormat(v.toDouble());
    case zub::FieldType::Integer:
    case zub::FieldType::LargeInt:
        return QString::number(v.toLongLong());
    case zub::FieldType::Date:
        return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QStringLiteral("NULL");
    case zub::FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return v.toString();
    }
}

QString clientText(const zub::FieldDef &f, const QString &s)
{
    if (s == QLatin1String("NULL"))
        return s;
    switch (f.type) {
    case zub::FieldType::Float:
        return zub::generalFormat(s.toDouble());
    case zub::FieldType::Integer:
    case zub::FieldType::LargeInt:
        return QString::number(s.toLongLong());
    case zub::FieldType::Date:
        return s.startsWith(QLatin1String("0000-00-00")) ? QStringLiteral("NULL") : s;
    case zub::FieldType::DateTime:
        return s.left(19);
    default: {
        // Texts are read without their trailing blanks.
        QString t = s;
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    }
    }
}

// How the result lists are compared. Their statements group rows and show,
// beside the sums, columns of whichever row of a group the server reads first,
// so what is compared is what does not depend on that choice:
//  - the rows as a set: the lists are ordered by names, and rows of one name
//    come in any order;
//  - a production key above the last one the data set had belongs to a row
//    the run wrote, whose key differs from run to run;
//  - a row of a name that two professionals share groups both of them, and
//    its other columns may come from either: only its name is compared.
struct ListCompare {
    qint64 lastKey = 0;
    QSet<QString> sharedNames;

    QStringList row(const zub::ClientDataSet *ds, const QStringList &texts) const
    {
        const QStringList fields = ds->fieldNames();
        const int nome = int(fields.indexOf(QStringLiteral("nome")));
        if (nome >= 0 && sharedNames.contains(texts.value(nome)))
            return {texts.value(nome), QStringLiteral("(a name two professionals share)")};
        QStringList out = texts;
        for (qsizetype i = 0; i < fields.size(); ++i)
            if ((fields[i] == QLatin1String("zub_num") || fields[i] == QLatin1String("numero")) &&
                out[i].toLongLong() > lastKey)
                out[i] = QStringLiteral("(written by the run)");
        return out;
    }

    QStringList of(const zub::ClientDataSet *ds) const
    {
        QStringList out;
        const QStringList fields = ds->fieldNames();
        for (int r = 0; r < ds->recordCount(); ++r) {
            QStringList cells;
            for (const QString &f : fields)
                cells << resultText(*ds->fieldDef(f), ds->valueAt(r, f));
            out << row(ds, cells).join(u'\t');
        }
        out.sort();
        return out;
    }

    QStringList of(const zub::ClientDataSet *ds, const ClientResult &res) const
    {
        QStringList out;
        const QStringList fields = ds->fieldNames();
        for (const QStringList &r : res.rows) {
            QStringList cells;
            for (const QString &f : fields) {
                const int c = int(res.columns.indexOf(f));
                cells << (c < 0 ? QStringLiteral("(no column %1)").arg(f) : clientText(*ds->fieldDef(f), r.value(c)));
            }
            out << row(ds, cells).join(u'\t');
        }
        out.sort();
        return out;
    }
};

// Selects that sum up what a run wrote in its month, read inside its unit: the
// production rows (all columns but the key and the entry time, which differ
// from run to run) and the withholdings of the month and the zero date.
QStringList writtenDigests(QSqlDatabase db, const QDate &first)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("select column_name from information_schema.columns where table_schema = database() and "
                          "table_name = 'zubernacolo' and column_name not in ('numero', 'zub_dt_lanc') "
                          "order by ordinal_position"));
    QStringList cols;
    while (q.next())
        cols << QStringLiteral("ifnull(`%1`,'~')").arg(q.value(0).toString());
    const QString from = first.toString(Qt::ISODate), to = first.addMonths(1).toString(Qt::ISODate);
    return {QStringLiteral("select count(*), coalesce(sum(crc32(concat_ws('|',%1))),0) from zubernacolo "
                           "where data >= '%2' and data < '%3'")
                .arg(cols.join(u','), from, to),
            QStringLiteral("select count(*), coalesce(sum(crc32(concat_ws('|',ifnull(id_prest,'~'),"
                           "ifnull(compet_ret,'~'),ifnull(p_prest_ret,'~')))),0) from prestador_ret "
                           "where (compet_ret >= '%1' and compet_ret < '%2') or compet_ret = '0000-00-00'")
                .arg(from, to)};
}

QStringList runDigests(QSqlDatabase db, const QStringList &selects)
{
    QStringList out;
    for (const QString &s : selects) {
        QSqlQuery q(db);
        if (!q.exec(s) || !q.next())
            throw zub::DbError(q.lastError().text());
        out << q.value(0).toString() + u'|' + q.value(1).toString();
    }
    return out;
}

} // namespace

// A grid of a page that showed a dataset's rows: its name on the page, the
// dataset, the fields it shows with their titles and widths, and the rows it
// showed when no statement of the showing read them (a list read before).
struct BoundGrid {
    QString grid;
    QString dataSet;
    QStringList fields;
    QStringList titles;
    QList<int> widths;
    FloorTable held;
    // The rows it showed: a row being entered shows below those read.
    int shownRows = 0;
};

// The grids of the program's page and what they show.
std::vector<BoundGrid> boundGrids(QWidget *page)
{
    std::vector<BoundGrid> out;
    for (zub::DbGrid *g : page->findChildren<zub::DbGrid *>()) {
        const zub::ClientDataSet *ds = g->dataSet();
        if (!ds || g->objectName().isEmpty())
            continue;
        BoundGrid b{g->objectName(), ds->objectName(), {}, {}, {}, {}, 0};
        const QAbstractItemModel *m = g->model();
        b.shownRows = m ? m->rowCount() : 0;
        for (int c = 0; m && c < m->columnCount(); ++c) {
            b.titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            b.widths << g->columnWidth(c);
        }
        for (const zub::GridColumn &c : g->columns())
            b.fields << c.field;
        if (b.fields.isEmpty())
            b.fields = ds->fieldNames();
        b.held.names = b.fields;
        for (int r = 0; ds->isActive() && r < ds->recordCount(); ++r) {
            QList<QVariant> row;
            for (const QString &f : b.fields)
                row << ds->valueAt(r, f);
            b.held.rows.push_back(std::move(row));
        }
        out.push_back(std::move(b));
    }
    return out;
}

// A box of a page that listed rows of a dataset: a chooser lists a field of
// its list (read by a statement of the showing or before); a lookup box or
// any other box whose entries the screen put in is shown with those entries.
struct BoundBox {
    QString box;
    QString dataSet; // empty: not a chooser
    QString field;
    // The box's sizing, which decides whether showing it measures every entry.
    QComboBox::SizeAdjustPolicy sizing;
    int minimumLength;
    // The entries it listed.
    QStringList held;
};

std::vector<BoundBox> boundBoxes(QWidget *page)
{
    std::vector<BoundBox> out;
    for (const QComboBox *box : page->findChildren<QComboBox *>()) {
        if (box->objectName().isEmpty())
            continue;
        BoundBox b{box->objectName(), {}, {}, box->sizeAdjustPolicy(), box->minimumContentsLength(), {}};
        for (int i = 0; i < box->count(); ++i)
            b.held << box->itemText(i);
        if (const auto *c = box->findChild<zub::ListChooser *>(QString(), Qt::FindDirectChildrenOnly);
            c && c->list()) {
            b.dataSet = c->list()->objectName();
            b.field = c->listField();
        }
        out.push_back(std::move(b));
    }
    return out;
}

bool listsRows(const std::vector<BoundGrid> &grids, const std::vector<BoundBox> &boxes)
{
    for (const BoundGrid &g : grids)
        if (!g.held.rows.empty())
            return true;
    for (const BoundBox &b : boxes)
        if (!b.dataSet.isEmpty() && !b.held.isEmpty())
            return true;
    return false;
}

// The floor's side of the boxes: a chooser's entries are the texts of the
// field its statement read, put in the unbound page's box at once; a box that
// the program filled otherwise gets the same entries, unless the page's form
// already gave them.
void fillFloorBoxes(QWidget *page, const std::vector<BoundBox> &boxes, const std::vector<Statement> &recorded,
                    const std::vector<FloorTable> &read)
{
    for (const BoundBox &b : boxes) {
        auto *box = page->findChild<QComboBox *>(b.box);
        if (!box)
            continue;
        const FloorTable *src = nullptr;
        for (size_t i = recorded.size(); !b.dataSet.isEmpty() && i-- > 0;)
            if (recorded[i].dataSet == b.dataSet) {
                src = &read[i];
                break;
            }
        QStringList texts;
        if (const int c = src ? src->col(b.field) : -1; c >= 0) {
            texts.reserve(qsizetype(src->rows.size()));
            for (const QList<QVariant> &r : src->rows)
                texts << floorText(r.value(c));
            // A row being entered is listed after those read.
            if (b.held.size() > texts.size())
                texts += b.held.mid(texts.size());
        } else {
            if (box->count() == b.held.size()) {
                bool same = true;
                for (int i = 0; same && i < box->count(); ++i)
                    same = box->itemText(i) == b.held[i];
                if (same)
                    continue;
            }
            texts = b.held;
        }
        box->setSizeAdjustPolicy(b.sizing);
        box->setMinimumContentsLength(b.minimumLength);
        box->clear();
        box->addItems(texts);
        box->setCurrentIndex(-1);
    }
}

// What a page shows of its data: how many entries each box lists and how many
// rows each grid shows.
QStringList shown(QWidget *page)
{
    QStringList out;
    for (const QComboBox *box : page->findChildren<QComboBox *>())
        if (!box->objectName().isEmpty())
            out << QStringLiteral("box %1: %2 entries").arg(box->objectName()).arg(box->count());
    for (const QTableView *grid : page->findChildren<QTableView *>())
        if (!grid->objectName().isEmpty())
            out << QStringLiteral("grid %1: %2 rows")
                       .arg(grid->objectName())
                       .arg(grid->model() ? grid->model()->rowCount() : 0);
    out.sort();
    return out;
}

// The floor's side of a bound grid: the rows its statement read, only the
// columns the grid shows, in a bare table model set on the unbound page's grid.
struct FloorGrid {
    FloorTable table;
    std::unique_ptr<FloorModel> model;
};

void fillFloorGrids(QWidget *page, const std::vector<BoundGrid> &grids, const std::vector<Statement> &recorded,
                    const std::vector<FloorTable> &read, std::vector<std::unique_ptr<FloorGrid>> &out)
{
    for (const BoundGrid &b : grids) {
        const FloorTable *src = nullptr;
        for (size_t i = recorded.size(); i-- > 0;)
            if (recorded[i].dataSet == b.dataSet) {
                src = &read[i];
                break;
            }
        auto *view = page->findChild<QTableView *>(b.grid);
        if (!view)
            continue;
        auto g = std::make_unique<FloorGrid>();
        if (!src) {
            g->table = b.held;
        } else {
            std::vector<int> cols;
            for (const QString &f : b.fields)
                if (const int c = src->col(f); c >= 0) {
                    cols.push_back(c);
                    g->table.names << f;
                }
            g->table.rows.reserve(src->rows.size());
            for (const QList<QVariant> &r : src->rows) {
                QList<QVariant> row;
                row.reserve(qsizetype(cols.size()));
                for (int c : cols)
                    row << r.value(c);
                g->table.rows.push_back(std::move(row));
            }
            // A row being entered shows, empty, below those read.
            while (int(g->table.rows.size()) < b.shownRows)
                g->table.rows.push_back(QList<QVariant>(qsizetype(cols.size())));
        }
        g->table.titles = b.titles;
        g->model = std::make_unique<FloorModel>(&g->table);
        view->setModel(g->model.get());
        for (int c = 0; c < b.widths.size(); ++c)
            view->setColumnWidth(c, b.widths[c]);
        out.push_back(std::move(g));
    }
}

// The self-check's way of showing a page wrong: the first row of the first
// list a grid or a chooser of the page shows is dropped (the page is left as
// it is when it lists nothing).
void dropListedRow(QWidget *page)
{
    zub::ClientDataSet *list = nullptr;
    for (zub::DbGrid *g : page->findChildren<zub::DbGrid *>())
        if (!list && g->dataSet() && g->dataSet()->isActive() && !g->dataSet()->isEmpty())
            list = g->dataSet();
    for (const QComboBox *box : page->findChildren<QComboBox *>())
        if (const auto *c = box->findChild<zub::ListChooser *>(QString(), Qt::FindDirectChildrenOnly);
            !list && c && c->list() && c->list()->isActive() && !c->list()->isEmpty())
            list = c->list();
    dropFirstRow(list);
    settleWindow();
}

void measurePages(Context &cx, Table &table)
{
    // A page that the bench's user may not open is never shown to it, so it
    // has no first showing to time.
    QStringList pages;
    {
        ProgramShell shell(cx.opt);
        for (const QString &page : builtPages()) {
            if (const QString refusal = shell.win->page(page)->accessRefusal(); !refusal.isEmpty())
                std::printf("%s is not measured: the bench's user may not open it (%s)\n", qPrintable(page),
                            qPrintable(refusal));
            else
                pages << page;
        }
    }
    for (const QString &page : pages) {
        std::unique_ptr<ProgramShell> shell;
        std::unique_ptr<BareShell> bare;
        std::unique_ptr<StatementRecorder> recorder;
        std::unique_ptr<zub::DbConnection> floorConn;
        std::unique_ptr<PaintSeen> painted;
        std::vector<Statement> recorded;
        std::vector<FloorTable> read;
        std::vector<BoundGrid> grids;
        std::vector<BoundBox> boxes;
        std::vector<std::unique_ptr<FloorGrid>> floorGrids;
        // Each repetition starts a new program, so every showing is a first one.
        // The self-check's floor replays what a right showing sent.
        if (selfCheck()) {
            ProgramShell once(cx.opt);
            StatementRecorder r(once.dm);
            PaintSeen seen(once.win->page(page));
            once.win->showPanel(page);
            seen.wait();
            recorded = r.statements;
            grids = boundGrids(once.win->page(page));
            boxes = boundBoxes(once.win->page(page));
        }
        Row &l = table.add(
            QStringLiteral("first showing of %1 / its statements, their rows in bare grids and boxes").arg(page), 1.5);
        table.measure(l,
                      {[&] {
                           shell = std::make_unique<ProgramShell>(cx.opt);
                           painted = std::make_unique<PaintSeen>(shell->win->page(page));
                           recorder = std::make_unique<StatementRecorder>(shell->dm);
                       },
                       [&] {
                           shell->win->showPanel(page);
                           painted->wait();
                       },
                       [&] {
                           return silent().said + opened(recorder->statements) + shown(shell->win->page(page)) +
                                  paintedAnswer(painted->seen());
                       },
                       [&] {
                           if (recorded.empty()) {
                               recorded = recorder->statements;
                               grids = boundGrids(shell->win->page(page));
                               boxes = boundBoxes(shell->win->page(page));
                               // A first showing is asked nothing: no date
                               // is set, no one chosen; its statements are
                               // judged by their own texts.
                               for (const Statement &st : recorded)
                                   cx.toAnalyse.push_back(
                                       {QStringLiteral("first showing of ") + page, st.sql, st.values, Asked()});
                           }
                           recorder.reset();
                           painted.reset();
                           shell.reset();
                       },
                       nullptr,
                       [&] {
                           // A page that lists rows shows one too few; one
                           // that lists nothing is not shown at all.
                           if (!listsRows(grids, boxes))
                               return;
                           shell->win->showPanel(page);
                           painted->wait();
                           dropListedRow(shell->win->page(page));
                       }},
                      {[&] {
                           // A new program shows the page on a connection of its
                           // own, opened at its login before its window settled:
                           // the floor's connection is opened as early.
                           floorConn = std::make_unique<zub::DbConnection>(QStringLiteral("bench_floor"));
                           floorConn->setSettings(cx.opt.db);
                           floorConn->connect();
                           floorConn->database().transaction();
                           bare = std::make_unique<BareShell>();
                           painted = std::make_unique<PaintSeen>(bare->win->page(page));
                       },
                       [&] {
                           read.resize(recorded.size());
                           for (size_t i = 0; i < recorded.size(); ++i)
                               floorRead(read[i], floorConn->database(), recorded[i].sql, recorded[i].values);
                           fillFloorGrids(bare->win->page(page), grids, recorded, read, floorGrids);
                           fillFloorBoxes(bare->win->page(page), boxes, recorded, read);
                           bare->bringToFront(bare->win->page(page));
                           painted->wait();
                       },
                       [&] {
                           QStringList out;
                           for (size_t i = 0; i < recorded.size(); ++i)
                               if (!recorded[i].dataSet.isEmpty())
                                   out << QStringLiteral("%1 | %2 | %3 rows")
                                              .arg(shortSql(recorded[i].sql), recorded[i].dataSet)
                                              .arg(read[i].rows.size());
                           return out + shown(bare->win->page(page)) + paintedAnswer(painted->seen());
                       },
                       [&] {
                           floorConn->database().rollback();
                           floorConn.reset();
                           painted.reset();
                           bare.reset();
                           floorGrids.clear();
                       }});
        // The showing counted as well on the small data set of the demo
        // contract, logged in as the bench's user of that contract.
        ClickCount smaller{QStringLiteral("the demo data set"), {}, 0, 0};
        {
            Options demo = cx.opt;
            demo.login = cx.opt.smallLogin;
            ProgramShell small(demo);
            StatementRecorder r(small.dm);
            PaintSeen seen(small.win->page(page));
            small.win->showPanel(page);
            seen.wait();
            smaller.statements = r.statements;
        }
        smaller.rows = rowsListed(smaller.statements);
        const ClickCount full{QStringLiteral("the bench's data set"), recorded, rowsListed(recorded), 0};
        // A first showing may read each list it shows once.
        QSet<QString> lists;
        for (const Statement &st : recorded)
            if (!st.dataSet.isEmpty())
                lists.insert(st.dataSet);
        l.screen = page;
        checkCount(l, {int(lists.size()), 0, {}}, full, smaller);
    }
}

// Calls its function whenever the watched widget is disabled, by itself or
// with the screen that holds it.
class DisabledWatch : public QObject {
public:
    DisabledWatch(QWidget *w, std::function<void()> fn) : m_fn(std::move(fn)) { w->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::EnabledChange && !static_cast<QWidget *>(watched)->isEnabled())
            m_fn();
        return false;
    }

private:
    std::function<void()> m_fn;
};

// What the deposit run of the bench's payer-month through its screen may
// send: its access-log row and the row's key, the lock of its payer's month,
// the bank of the transfer fee, the professionals it is charged to, the fee
// lines already written and the insert of the missing ones, the month's
// companies, the delete and the insert of their withholdings, the deposit
// date, its four lists and the professionals without a registered company.
const StatementBudget kDepositRunStatements{16, 0, {}};

void measureDepositScreen(Context &cx, Table &table)
{
    const Picks &p = cx.picks;
    ProgramShell shell(cx.opt);
    zub::Tf_sistema *win = shell.win;
    zub::Tdm *dm = shell.dm;
    win->showPanel(QStringLiteral("pn_gera_depositos"));
    const QDate workDate = p.depositMonth.addDays(9);
    child<zub::DatePicker>(win, "dtp_trab")->setDate(workDate);
    choose(child<QComboBox>(win, "dbl_pagador_gera_dep"), dm->cds_cad_emp, QStringLiteral("id_prest"), p.depositPayer);
    choose(child<QComboBox>(win, "ddbl_loc_dep1"), zub::payoutData().cds_gera_locais, QStringLiteral("loc_zub"), p.depositPlace);
    auto *dateYes = child<QRadioButton>(win, "rg_data_deposito_sim");
    auto *runButton = child<QPushButton>(win, "bt_gera_lista_dep");
    if (!silent().said.isEmpty())
        throw zub::DbError(QStringLiteral("the deposit screen said: ") + silent().said.join(u' '));

    const QStringList digests = writtenDigests(cx.db, p.depositMonth);
    ListCompare compare;
    QSqlQuery q(cx.db);
    if (!q.exec(QStringLiteral("select coalesce(max(numero), 0) from zubernacolo")) || !q.next())
        throw zub::DbError(q.lastError().text());
    compare.lastKey = q.value(0).toLongLong();
    if (!q.exec(QStringLiteral("select nome from medicos group by nome having count(*) > 1")))
        throw zub::DbError(q.lastError().text());
    while (q.next())
        compare.sharedNames.insert(q.value(0).toString());
    const zub::DepositList lists[] = {zub::kPerProfessional, zub::kPerPlace, zub::kGroupCompanies, zub::kOutsideCompanies};
    std::unique_ptr<zub::Transaction> unit;
    std::unique_ptr<StatementRecorder> recorder;
    std::vector<Statement> recorded;
    ClientRun clientRun;
    // The run counts as running from its click, writes its access-log row in
    // a unit of its own, then holds its screen still and takes the lock of its
    // payer's month before anything else of its unit: the bench's unit, rolled
    // back after each sample, begins when the running run holds the screen,
    // after that row (removed with the bench's other access-log rows at the
    // end), and the run's unit joins it. The window's own hold of its menu and
    // update check runs first, and is put back afterwards.
    bool running = false;
    const std::function<void(bool)> windowHold = zub::longRunHold();
    zub::setLongRunHold([&](bool on) {
        if (windowHold)
            windowHold(on);
        running = on;
    });
    const DisabledWatch screenHeld(runButton, [&] {
        if (running && !unit)
            unit = std::make_unique<zub::Transaction>(dm->my_conexao_med);
    });
    const auto holdEnds = qScopeGuard([&] { zub::setLongRunHold(windowHold); });
    // A run, not timed, at a place of the payer-month, recorded and rolled back.
    auto *placeBox = child<QComboBox>(win, "ddbl_loc_dep1");
    const auto countedRun = [&](const QString &place) {
        choose(placeBox, zub::payoutData().cds_gera_locais, QStringLiteral("loc_zub"), place);
        dateYes->setChecked(true);
        silent().said.clear();
        recorder = std::make_unique<StatementRecorder>(dm);
        runButton->click();
        if (!unit)
            throw zub::DbError(QStringLiteral("the deposit run did not run: ") + silent().said.join(u' '));
        ClickCount c{QStringLiteral("payer %1's month %2 at %3")
                         .arg(p.depositPayer, p.depositMonth.toString(QStringLiteral("yyyy-MM")), place),
                     recorder->statements, 0, 0};
        c.rows = rowsListed(c.statements);
        recorder.reset();
        unit.reset(); // rolled back
        return c;
    };
    // Counted on the payer-month's quietest place first, then recorded at its
    // busiest, which the floor replays.
    const QString quietPlace =
        firstValue(cx.db,
                   QStringLiteral("select loc_zub from zubernacolo where id_prestador_pagador = ? and data >= ? and "
                                  "data < ? group by 1 order by count(*), 1 limit 1"),
                   {p.depositPayer, p.depositMonth, p.depositMonth.addMonths(1)})
            .toString();
    const ClickCount smaller = countedRun(quietPlace);
    const ClickCount full = countedRun(p.depositPlace);
    if (smaller.rows >= full.rows)
        throw zub::DbError(QStringLiteral("the deposit run at %1 lists no fewer rows than at %2").arg(quietPlace, p.depositPlace));
    recorded = full.statements;
    Row &l = table.add(QStringLiteral("deposit run of the biggest payer-month, its screen / the client"), 1.5);
    l.screen = QStringLiteral("pn_gera_depositos");
    table.measure(
        l,
        {[&] {
             // The run is rolled back after each sample: every run finds the month as the data set has it.
             dateYes->setChecked(true);
             silent().said.clear();
         },
         [&] { runButton->click(); },
         [&] {
             QStringList out = silent().said;
             for (zub::DepositList which : lists) {
                 const zub::ClientDataSet *ds = zub::DepositResult::list(which);
                 const QString name = ds->objectName();
                 out << name + QStringLiteral(" rows:") + QString::number(ds->recordCount());
                 out += compare.of(ds);
             }
             return out + runDigests(dm->my_conexao_med->database(), digests);
         },
         [&] { unit.reset(); }, // rolled back
         nullptr,
         [&] {
             // One company's withholding of the run is not written.
             runButton->click();
             if (!unit)
                 throw zub::DbError(QStringLiteral("the deposit run did not run: ") + silent().said.join(u' '));
             QSqlQuery skip(dm->my_conexao_med->database());
             skip.prepare(QStringLiteral("delete from prestador_ret where compet_ret = ? order by id_prest limit 1"));
             skip.addBindValue(workDate);
             if (!skip.exec())
                 throw zub::DbError(skip.lastError().text());
         }},
        {nullptr,
         [&] {
             QList<int> marks;
             for (int i = 0; i < int(recorded.size()); ++i)
                 if (!recorded[size_t(i)].dataSet.isEmpty())
                     marks << i;
             clientRun = runInClient(cx.db, cx.opt.clientCnf, cx.opt.db.database, recorded, marks, digests);
         },
         [&] {
             QStringList out;
             for (zub::DepositList which : lists) {
                 const zub::ClientDataSet *ds = zub::DepositResult::list(which);
                 const QString name = ds->objectName();
                 // The last statement that opened the list is the one it shows.
                 int at = -1;
                 for (int i = 0; i < int(recorded.size()); ++i)
                     if (recorded[size_t(i)].dataSet == name)
                         at = i;
                 const ClientResult res = clientRun.marked.value(at);
                 out << name + QStringLiteral(" rows:") + QString::number(res.rows.size());
                 out += compare.of(ds, res);
             }
             for (const ClientResult &r : clientRun.extra)
                 out << (r.rows.empty() ? QStringLiteral("(none)") : r.rows[0].join(u'|'));
             return out;
         },
         nullptr, [&] { return clientRun.serverMs; }});
    l.note = QStringLiteral("payer %1, %2, place %3")
                 .arg(p.depositPayer, workDate.toString(QStringLiteral("dd/MM/yyyy")), p.depositPlace);
    checkCount(l, kDepositRunStatements, full, smaller);
    for (const Statement &s : recorded)
        cx.toAnalyse.push_back({QStringLiteral("deposit run (screen pn_gera_depositos)"), s.sql, s.values,
                                Asked::period(QStringLiteral("data"), p.depositMonth, p.depositMonth.addMonths(1))});
}

} // namespace bench
