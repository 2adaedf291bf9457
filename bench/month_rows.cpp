// The month in memory: the program's dataset, data source and grid against
// the same rows in a vector of QVariant lists with a minimal model, each row
// doing the same work on the same rows, and the production form's month list.
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>

#include "bench.h"
#include "core/data/connection.h"
#include "core/data/dataset.h"
#include "core/data/datasource.h"
#include "core/data/dberror.h"
#include "core/data/query.h"
#include "core/data/sqlparams.h"
#include "core/data/tablefields.h"
#include "core/data/u_dm.h"
#include "core/kit/dbgrid.h"
#include "floor.h"
#include "production/production_data.h"

namespace bench {

using zub::ClientDataSet;

namespace {

size_t heapBytes()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// Every value of every visible row of a dataset, fields in the floor's column
// order.
QStringList rowsOf(const ClientDataSet &ds, const QStringList &columns)
{
    std::vector<int> fields;
    for (const QString &c : columns)
        fields.push_back(ds.fieldIndex(c));
    QStringList out;
    out.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (int f : fields)
            cells << (f < 0 ? QStringLiteral("(no field)") : valueKey(ds.valueAt(r, f)));
        out << cells.join(u'\t');
    }
    return out;
}

QStringList rowsOf(const FloorTable &t)
{
    QStringList out;
    out.reserve(qsizetype(t.rows.size()));
    for (const QList<QVariant> &row : t.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << valueKey(v);
        out << cells.join(u'\t');
    }
    return out;
}

// One field of the visible rows, in their order.
QStringList fieldOf(const ClientDataSet &ds, const char *field)
{
    const int f = ds.fieldIndex(QString::fromLatin1(field));
    QStringList out;
    out.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        out << valueKey(ds.valueAt(r, f));
    return out;
}

QStringList fieldOf(const FloorTable &t, int col, const std::vector<int> &order)
{
    QStringList out;
    out.reserve(qsizetype(order.size()));
    for (int i : order)
        out << valueKey(t.rows[size_t(i)][col]);
    return out;
}

// Lets the views do what was left for the event loop (the program's grid
// repaints changed rows and follows the current row once the work is done):
// every timed run ends here, on both sides.
void settle()
{
    QCoreApplication::processEvents();
}

std::vector<int> identity(size_t n)
{
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = int(i);
    return v;
}

// Every cell's text through a model, one line per row.
QStringList cellsOf(const QAbstractItemModel *m)
{
    QStringList out;
    const int nr = m->rowCount(), nc = m->columnCount();
    out.reserve(nr);
    for (int r = 0; r < nr; ++r) {
        QStringList cells;
        for (int c = 0; c < nc; ++c)
            cells << m->data(m->index(r, c), Qt::DisplayRole).toString();
        out << cells.join(u'\t');
    }
    return out;
}

// The rows whose obs_zub holds a tag, by key: what an apply wrote, read inside
// its unit before it is rolled back.
QStringList written(QSqlDatabase db, const Picks &p, const QString &tag)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("select numero from zubernacolo where data >= ? and data < ? and obs_zub = ? order by numero"));
    q.addBindValue(p.first);
    q.addBindValue(p.next);
    q.addBindValue(tag);
    if (!q.exec())
        throw zub::DbError(q.lastError().text());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

void measureMonth(Context &cx, Table &table)
{
    const Picks &p = cx.picks;
    QSqlDatabase db = cx.db;

    // The program's side: a dataset of the month over the production table,
    // declared as the program declares it, with a data source and a grid.
    zub::Query query(cx.conn, QStringLiteral("m_sq_bench"));
    query.setSql(QStringLiteral("select * from zubernacolo where data >= :ini and data < :fim"));
    query.setParam(QStringLiteral("ini"), p.first);
    query.setParam(QStringLiteral("fim"), p.next);
    ClientDataSet ds(&query, QStringLiteral("cds_bench"));
    ds.declare(zub::tablefields::zubernacolo);
    ds.setUpdateTable(QStringLiteral("zubernacolo"));
    ds.addIndex(QStringLiteral("v_prof_ASC"), QStringLiteral("v_prof"), false);
    ds.addIndex(QStringLiteral("data_ASC"), QStringLiteral("data"), false);
    ds.addIndex(QStringLiteral("nome_ASC"), QStringLiteral("nome"), false);
    zub::DataSource source(&ds, QStringLiteral("ds_bench"));
    zub::DbGrid grid;
    grid.setDataSource(&source);
    grid.setTitleSort(true);

    // The floor's side: the same statement's rows in a vector, a bare model and view.
    FloorTable ft;
    FloorModel floorModel(&ft);
    QTableView floorView;
    floorView.setModel(&floorModel);
    const auto floorOpen = [&] {
        const zub::ParsedSql ps = zub::parseNamedParams(query.sql());
        floorRead(ft, db, ps.sql, {p.first, p.next});
    };

    // --- open, and the memory each side keeps per row
    Row &lOpen = table.add(QStringLiteral("open a month into a dataset / QSqlQuery into a vector"), 1.5);
    Row &lMem = table.add(QStringLiteral("memory per cached row / the vector's"), 1.1, QStringLiteral("B"));
    {
        size_t before = 0;
        double memProgram = 0, memFloor = 0;
        const Side program{[&] {
                               ds.close();
                               before = heapBytes();
                           },
                           [&] { ds.open(); }, [&] { return rowsOf(ds, ft.names); },
                           [&] { memProgram = double(heapBytes() - before) / std::max(1, ds.recordCount()); },
                           nullptr,
                           [&] {
                               ds.open();
                               dropFirstRow(&ds);
                           }};
        const Side floor{[&] {
                             std::vector<QList<QVariant>>().swap(ft.rows);
                             before = heapBytes();
                         },
                         floorOpen, [&] { return rowsOf(ft); },
                         [&] { memFloor = double(heapBytes() - before) / std::max<size_t>(1, ft.rows.size()); }};
        // The floor reads first, so the program's answer has the floor's column names.
        floorOpen();
        const auto samples = [&] {
            for (int rep = 0; rep < table.rounds(); ++rep) {
                const bool record = rep >= table.warmupRounds();
                table.sample(lOpen, record, rep % 2 == 0, program, floor);
                if (record) {
                    lMem.program.push_back(memProgram);
                    lMem.floor.push_back(memFloor);
                }
            }
        };
        samples();
        // Both rows come from the same samples: either over its goal measures
        // both again, once.
        table.remeasureOverGoal(lOpen.overGoal() ? lOpen : lMem, [&] {
            for (Row *r : {&lOpen, &lMem}) {
                r->program.clear();
                r->floor.clear();
            }
            samples();
        });
        // The memory's answer is the open's: what the open kept.
        lMem.spoiled = lOpen.spoiled;
        Table::check(lMem, {QString::number(ds.recordCount())}, {QString::number(ft.rows.size())});
    }
    // Each side then reads the month once more, one after the other: the rows
    // below work on rows laid out as one read lays them out, not strewn among
    // the other side's by the samples' reads in turn (which moved their ratios
    // from run to run); and again before one of them is measured again. The
    // self-check's open dropped a row: the rows below work on the month whole.
    const auto readAnew = [&] {
        ds.close();
        std::vector<QList<QVariant>>().swap(ft.rows);
        ds.open();
        floorOpen();
        floorModel.reset();
    };
    readAnew();
    table.setLayAnew(readAnew);
    const auto noLayAnew = qScopeGuard([&] { table.setLayAnew(nullptr); });
    const int rows = ds.recordCount();
    if (rows != int(ft.rows.size()) || rows < 2000)
        throw zub::DbError(QStringLiteral("the month has %1 rows in the dataset and %2 in the floor; at least 2,000 "
                                          "are needed")
                               .arg(rows)
                               .arg(ft.rows.size()));
    const int cNumero = ft.col(QStringLiteral("numero")),
              cProf = ft.col(QStringLiteral("v_prof")), cData = ft.col(QStringLiteral("data")),
              cNome = ft.col(QStringLiteral("nome")), cVzub = ft.col(QStringLiteral("vzub")),
              cVmr = ft.col(QStringLiteral("v_menos_reten")), cTx = ft.col(QStringLiteral("tx_zelpa")),
              cObs = ft.col(QStringLiteral("obs_zub"));
    const std::vector<int> asRead = identity(size_t(rows));
    // The floor's view keeps its current row (the first row read, as the
    // dataset's cursor after the open) where a new order puts it, as the grid
    // follows the dataset's cursor; a row the order leaves out gives way to the first.
    const auto showCurrentRow = [&](const std::vector<int> &order) {
        const auto at = std::find(order.begin(), order.end(), 0);
        floorView.setCurrentIndex(floorModel.index(at == order.end() ? 0 : int(at - order.begin()), 0));
    };

    if (cx.wanted(QStringLiteral("filter"))) {
        // A part of a name typed into a filter edit, as the screens filter
        // their lists: the rows whose professional, procedure or place holds
        // it, case aside. The floor tests the same texts in a loop.
        const QStringList fields = {QStringLiteral("nome"), QStringLiteral("procedimento"), QStringLiteral("loc_zub")};
        const QString typed = p.professionalName.section(u' ', -1).left(5).toLower();
        QLineEdit filterEdit;
        zub::bindFilterEdit(&filterEdit, &ds, fields);
        std::vector<int> floorCols;
        for (const QString &f : fields)
            floorCols.push_back(ft.col(f));
        std::vector<int> view;
        Row &l = table.add(QStringLiteral("filter edit over the month (name, procedure, place) / a loop"), 1.5);
        table.measure(l,
                      {nullptr,
                       [&] {
                           filterEdit.setText(typed);
                           settle();
                       },
                       [&] { return fieldOf(ds, "numero"); },
                       [&] {
                           filterEdit.clear();
                           ds.cancelUpdates();
                       },
                       nullptr,
                       [&] {
                           filterEdit.setText(typed);
                           dropFirstRow(&ds);
                           settle();
                       }},
                      {[&] { view.clear(); },
                       [&] {
                           // Each text is searched where the row keeps it, case
                           // aside, without a copy; the texts a few rows ahead
                           // are asked for while these are tested.
                           for (int i = 0; i < rows; ++i) {
                               if (i + 8 < rows)
                                   for (int c : floorCols)
                                       __builtin_prefetch(ft.rows[size_t(i + 8)].constData() + c);
                               const QList<QVariant> &r = ft.rows[size_t(i)];
                               for (int c : floorCols) {
                                   const QVariant &v = r[c];
                                   const bool found =
                                       v.typeId() == QMetaType::QString
                                           ? static_cast<const QString *>(v.constData())->contains(typed, Qt::CaseInsensitive)
                                           : v.toString().contains(typed, Qt::CaseInsensitive);
                                   if (found) {
                                       view.push_back(i);
                                       break;
                                   }
                               }
                           }
                           floorModel.setOrder(&view);
                           showCurrentRow(view);
                           settle();
                       },
                       [&] { return fieldOf(ft, cNumero, view); }, [&] { floorModel.setOrder(nullptr); }});
        l.note = QStringLiteral("\"%1\" typed: %2 of %3 rows").arg(typed).arg(view.size()).arg(rows);
    }

    if (cx.wanted(QStringLiteral("sort"))) {
        // Nulls first; rows that sort alike keep the order they were read in.
        std::vector<int> order;
        const struct {
            const char *label;
            const char *index;
            int column;
        } sorts[] = {
            {"sort by a number index / keys and a stable sort", "v_prof_ASC", cProf},
            {"sort by a date index / keys and a stable sort", "data_ASC", cData},
        };
        // The floor reads each row's key in place, by its type, into a flat
        // array of (key, place), asking for the rows a few steps ahead as the
        // program does, and sorts the array stably.
        struct Entry {
            double key;
            quint32 pos;
        };
        std::vector<Entry> entries;
        for (const auto &s : sorts) {
            Row &l = table.add(QString::fromLatin1(s.label), 1.5);
            table.measure(l,
                          {nullptr,
                           [&] {
                               ds.setIndexName(QString::fromLatin1(s.index));
                               settle();
                           },
                           [&] { return fieldOf(ds, "numero"); },
                           [&] {
                               ds.setIndexName(QString());
                               ds.cancelUpdates();
                           },
                           nullptr,
                           [&] {
                               ds.setIndexName(QString::fromLatin1(s.index));
                               dropFirstRow(&ds);
                               settle();
                           }},
                          {nullptr,
                           [&] {
                               entries.clear();
                               entries.reserve(size_t(rows));
                               const size_t n = size_t(rows);
                               for (size_t i = 0; i < n; ++i) {
                                   if (i + 8 < n)
                                       __builtin_prefetch(ft.rows[i + 8].constData() + s.column);
                                   entries.push_back({floorKey(ft.rows[i].at(s.column)), quint32(i)});
                               }
                               std::stable_sort(entries.begin(), entries.end(),
                                                [](const Entry &a, const Entry &b) { return a.key < b.key; });
                               order.resize(n);
                               for (size_t i = 0; i < n; ++i)
                                   order[i] = int(entries[i].pos);
                               floorModel.setOrder(&order);
                               showCurrentRow(order);
                               settle();
                           },
                           [&] { return fieldOf(ft, cNumero, order); }, [&] { floorModel.setOrder(nullptr); }});
        }
    }

    if (cx.wanted(QStringLiteral("title-sort"))) {
        // A click on the name's title sorts the grid by name; the floor makes
        // each name's collation key, sorts stably and shows the order in its view.
        const int gridColumn = [&] {
            const QAbstractItemModel *m = grid.model();
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String("nome"))
                    return c;
            return -1;
        }();
        if (gridColumn < 0)
            throw zub::DbError(QStringLiteral("the grid has no column nome"));
        std::vector<int> order;
        // The floor writes every name's ICU sort key into one flat buffer
        // (the room is kept from one sample to the next, as the rows keep
        // theirs), sorts the (key's start, place) entries by the keys' bytes,
        // rows that sort alike in the order read, and shows the order.
        struct KeyEntry {
            quint32 at;
            quint32 pos;
        };
        std::vector<uint8_t> keyBytes;
        std::vector<KeyEntry> keyEntries;
        Row &l = table.add(QStringLiteral("title-click sort of the month by name / collation keys"), 1.5);
        table.measure(l,
                      {[&] { ds.setIndexName(QString()); },
                       [&] {
                           emit grid.horizontalHeader()->sectionClicked(gridColumn);
                           settle();
                       },
                       [&] { return fieldOf(ds, "numero"); },
                       [&] {
                           ds.setIndexName(QString());
                           ds.cancelUpdates();
                       },
                       nullptr,
                       [&] {
                           emit grid.horizontalHeader()->sectionClicked(gridColumn);
                           dropFirstRow(&ds);
                           settle();
                       }},
                      {[&] { floorModel.setOrder(nullptr); },
                       [&] {
                           const UCollator *col = titleKeyCollator();
                           const size_t n = size_t(rows);
                           keyEntries.clear();
                           keyEntries.reserve(n);
                           size_t used = 0;
                           for (size_t i = 0; i < n; ++i) {
                               // A name is read where the row keeps it, without a copy;
                               // a null has the empty key, before every name's.
                               const QVariant &v = ft.rows[i].at(cNome);
                               if (v.isNull()) {
                                   if (used == keyBytes.size())
                                       keyBytes.resize(std::max<size_t>(4096, 2 * keyBytes.size()));
                                   keyBytes[used] = 0;
                                   keyEntries.push_back({quint32(used), quint32(i)});
                                   ++used;
                                   continue;
                               }
                               QString converted;
                               if (v.typeId() != QMetaType::QString)
                                   converted = v.toString();
                               const QString &text = v.typeId() == QMetaType::QString
                                                         ? *static_cast<const QString *>(v.constData())
                                                         : converted;
                               const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
                               for (;;) {
                                   const int32_t room = int32_t(keyBytes.size() - used);
                                   const int32_t len =
                                       ucol_getSortKey(col, chars, int32_t(text.size()), keyBytes.data() + used, room);
                                   if (len <= room) {
                                       keyEntries.push_back({quint32(used), quint32(i)});
                                       used += size_t(len);
                                       break;
                                   }
                                   keyBytes.resize(std::max(2 * keyBytes.size(), used + size_t(len) + 4096));
                               }
                           }
                           const char *base = reinterpret_cast<const char *>(keyBytes.data());
                           const auto before = [base](const KeyEntry &a, const KeyEntry &b) {
                               const int c = std::strcmp(base + a.at, base + b.at);
                               return c < 0 || (c == 0 && a.pos < b.pos);
                           };
                           std::sort(keyEntries.begin(), keyEntries.end(), before);
                           order.resize(n);
                           for (size_t i = 0; i < n; ++i)
                               order[i] = int(keyEntries[i].pos);
                           floorModel.setOrder(&order);
                           // A title click puts the cursor on the first row.
                           floorView.setCurrentIndex(floorModel.index(0, 0));
                           settle();
                       },
                       [&] { return fieldOf(ft, cNumero, order); }, [&] { floorModel.setOrder(nullptr); }});
    }

    if (cx.wanted(QStringLiteral("locate"))) {
        // 1,000 keys of the month, each made the current row; the grid follows
        // the current row once the loop is done. The floor builds its hash of
        // the keys, read in place, once per sample, finds the 1,000 keys in it
        // and moves its view once, to the last row found.
        std::vector<QVariant> keys;
        for (int k = 0; k < 1000; ++k)
            keys.push_back(ft.rows[size_t((qint64(k) * 7919 + 13) % rows)][cNumero]);
        std::vector<int> programFound, floorFound;
        QHash<double, int> byKey;
        Row &l = table.add(QStringLiteral("locate a key 1,000 times / a hash"), 1.5);
        table.measure(l,
                      {[&] {
                           programFound.assign(keys.size(), -1);
                           ds.clearFilter(); // the view is built again, and the dataset's hash with it
                       },
                       [&] {
                           for (size_t k = 0; k < keys.size(); ++k)
                               if (ds.locate(QStringLiteral("numero"), keys[k]))
                                   programFound[k] = ds.recNo();
                           settle();
                       },
                       [&] {
                           QStringList out;
                           for (int r : programFound)
                               out << (r < 0 ? QStringLiteral("none")
                                             : valueKey(ds.valueAt(r, QStringLiteral("numero"))));
                           return out;
                       },
                       nullptr, nullptr,
                       [&] {
                           // The first key is never looked for.
                           for (size_t k = 1; k < keys.size(); ++k)
                               if (ds.locate(QStringLiteral("numero"), keys[k]))
                                   programFound[k] = ds.recNo();
                           settle();
                       }},
                      {[&] {
                           floorFound.assign(keys.size(), -1);
                           QHash<double, int>().swap(byKey);
                       },
                       [&] {
                           const size_t n = size_t(rows);
                           byKey.reserve(rows);
                           for (size_t i = 0; i < n; ++i) {
                               if (i + 32 < n)
                                   __builtin_prefetch(ft.rows[i + 32].constData() + cNumero);
                               byKey.insert(floorKey(ft.rows[i].at(cNumero)), int(i));
                           }
                           int last = -1;
                           for (size_t k = 0; k < keys.size(); ++k)
                               if ((floorFound[k] = byKey.value(floorKey(keys[k]), -1)) >= 0)
                                   last = floorFound[k];
                           if (last >= 0)
                               floorView.setCurrentIndex(floorModel.index(last, 0));
                           settle();
                       },
                       [&] {
                           QStringList out;
                           for (int r : floorFound)
                               out << (r < 0 ? QStringLiteral("none") : valueKey(ft.rows[size_t(r)][cNumero]));
                           return out;
                       },
                       nullptr});
    }

    if (cx.wanted(QStringLiteral("aggregates"))) {
        QStringList programValues, floorValues;
        const auto text = [](double v) { return QString::number(v, 'g', 15); };
        using zub::AggregateKind;
        const std::vector<std::pair<AggregateKind, QString>> asked = {
            {AggregateKind::Sum, QStringLiteral("v_prof")},         {AggregateKind::Sum, QStringLiteral("vzub")},
            {AggregateKind::Sum, QStringLiteral("v_menos_reten")}, {AggregateKind::Avg, QStringLiteral("tx_zelpa")},
            {AggregateKind::Max, QStringLiteral("data")}};
        const auto programAggregates = [&] {
            const QVariantList v = ds.aggregates(asked);
            programValues = {text(v[0].toDouble()), text(v[1].toDouble()), text(v[2].toDouble()),
                             text(v[3].toDouble()), v[4].toDate().toString(Qt::ISODate)};
        };
        Row &l = table.add(QStringLiteral("5 aggregates / one loop"), 1.5);
        table.measure(l,
                      {nullptr, programAggregates, [&] { return programValues; }, [&] { ds.cancelUpdates(); },
                       nullptr,
                       [&] {
                           // One row left out of the sums.
                           dropFirstRow(&ds);
                           programAggregates();
                       },
                       [&] {
                           // The self-check's slowdown: the same work three times over.
                           for (int i = 0; i < 3; ++i)
                               programAggregates();
                       }},
                      {nullptr,
                       [&] {
                           // Every value read in place by its type, a null
                           // told without a call, all five aggregates in one
                           // pass over the rows; the values a few rows ahead
                           // are asked for while these are read, as the
                           // program does.
                           double prof = 0, vzub = 0, vmr = 0, tx = 0, last = 0;
                           int n = 0;
                           bool dated = false;
                           const size_t count = ft.rows.size();
                           for (size_t i = 0; i < count; ++i) {
                               if (i + 8 < count)
                                   for (int c : {cProf, cVzub, cVmr, cTx, cData})
                                       __builtin_prefetch(ft.rows[i + 8].constData() + c);
                               const QVariant *v = ft.rows[i].constData();
                               if (!floorNull(v[cProf]))
                                   prof += floorNumberOf(v[cProf]);
                               if (!floorNull(v[cVzub]))
                                   vzub += floorNumberOf(v[cVzub]);
                               if (!floorNull(v[cVmr]))
                                   vmr += floorNumberOf(v[cVmr]);
                               if (!floorNull(v[cTx])) {
                                   tx += floorNumberOf(v[cTx]);
                                   ++n;
                               }
                               if (!floorNull(v[cData])) {
                                   const double d = floorNumberOf(v[cData]);
                                   if (!dated || d > last)
                                       last = d;
                                   dated = true;
                               }
                           }
                           floorValues = {text(prof), text(vzub), text(vmr), text(n ? tx / n : 0),
                                          dated ? QDate::fromJulianDay(qint64(last)).toString(Qt::ISODate) : QString()};
                       },
                       [&] { return floorValues; }, nullptr});
    }

    if (cx.wanted(QStringLiteral("edits"))) {
        // A title sort by name is active; 100 rows get another professional's
        // name and each moves to its new place. Rows that sort alike keep the
        // order they were read in, on both sides.
        std::vector<int> order;
        std::vector<QString> names, namesBefore;
        std::vector<QString> newNames;
        for (int k = 0; k < 100; ++k)
            newNames.push_back(ft.rows[size_t((qint64(k) * 104729 + 7) % rows)][cNome].toString());
        const auto position = [&](int k) { return int((qint64(k) * 7919 + 101) % rows); };
        const auto before = [&](int a, int b) {
            const int c = titleCollator().compare(names[size_t(a)], names[size_t(b)]);
            return c < 0 || (c == 0 && a < b);
        };
        Row &l = table.add(QStringLiteral("100 edits of the name under a title sort by name / re-insertion"), 1.5);
        table.measure(l,
                      {[&] { ds.setIndexName(QStringLiteral("nome_ASC")); },
                       [&] {
                           for (int k = 0; k < 100; ++k) {
                               ds.moveTo(position(k));
                               ds.setValue(QStringLiteral("nome"), newNames[size_t(k)]);
                               ds.post();
                           }
                           settle();
                       },
                       [&] {
                           QStringList out = fieldOf(ds, "numero");
                           const QStringList n = fieldOf(ds, "nome");
                           for (qsizetype i = 0; i < out.size(); ++i)
                               out[i] += u' ' + n[i];
                           return out;
                       },
                       [&] {
                           ds.cancelUpdates();
                           ds.setIndexName(QString());
                       },
                       nullptr,
                       [&] {
                           // The first edit is left out.
                           for (int k = 1; k < 100; ++k) {
                               ds.moveTo(position(k));
                               ds.setValue(QStringLiteral("nome"), newNames[size_t(k)]);
                               ds.post();
                           }
                           settle();
                       }},
                      {[&] {
                           names.resize(size_t(rows));
                           for (int i = 0; i < rows; ++i)
                               names[size_t(i)] = ft.rows[size_t(i)][cNome].toString();
                           namesBefore = names;
                           order = asRead;
                           std::stable_sort(order.begin(), order.end(), before);
                           floorModel.setOrder(&order);
                       },
                       [&] {
                           // The view is told once which rows show something else, and
                           // shows the last row edited as its current row.
                           int top = rows, bottom = -1, current = 0;
                           for (int k = 0; k < 100; ++k) {
                               const int pos = position(k);
                               const int row = order[size_t(pos)];
                               ft.rows[size_t(row)][cNome] = newNames[size_t(k)];
                               names[size_t(row)] = newNames[size_t(k)];
                               order.erase(order.begin() + pos);
                               const auto at = std::lower_bound(order.begin(), order.end(), row, before);
                               current = int(at - order.begin());
                               order.insert(at, row);
                               top = std::min({top, pos, current});
                               bottom = std::max({bottom, pos, current});
                           }
                           floorModel.rowsChanged(top, bottom);
                           floorView.setCurrentIndex(floorModel.index(current, 0));
                           settle();
                       },
                       [&] {
                           QStringList out = fieldOf(ft, cNumero, order);
                           const QStringList n = fieldOf(ft, cNome, order);
                           for (qsizetype i = 0; i < out.size(); ++i)
                               out[i] += u' ' + n[i];
                           return out;
                       },
                       [&] {
                           // Back to the rows as read, as the dataset's cancelUpdates does.
                           for (int i = 0; i < rows; ++i)
                               ft.rows[size_t(i)][cNome] = namesBefore[size_t(i)];
                           floorModel.setOrder(nullptr);
                       }});
    }

    if (cx.wanted(QStringLiteral("grid"))) {
        Row &l = table.add(QStringLiteral("every cell through the grid model / a bare model"), 1.5);
        QStringList programCells, floorCells;
        table.measure(l,
                      {nullptr, [&] { programCells = cellsOf(grid.model()); }, [&] { return programCells; },
                       [&] { ds.cancelUpdates(); }, nullptr,
                       [&] {
                           dropFirstRow(&ds);
                           programCells = cellsOf(grid.model());
                       }},
                      {nullptr, [&] { floorCells = cellsOf(&floorModel); }, [&] { return floorCells; }, nullptr});
    }

    if (cx.wanted(QStringLiteral("apply"))) {
        // The first 1,000 rows get a new observation, written by key with the
        // changed column's old value as the check, in one unit that is rolled
        // back: the floor runs the statement the program runs, prepared once.
        const QString tag = QStringLiteral("bench %1").arg(QDateTime::currentMSecsSinceEpoch(), 0, 36);
        const QString update =
            QStringLiteral("UPDATE `zubernacolo` SET `obs_zub`=? WHERE `numero` <=> ? AND `obs_zub` <=> ?");
        std::unique_ptr<zub::Transaction> unit;
        zub::ApplyResult result;
        QString programSql;
        int floorApplied = 0;
        Row &l = table.add(QStringLiteral("applyUpdates of 1,000 rows by key / one prepared UPDATE"), 1.5);
        table.measure(
            l,
            {[&] {
                 unit = std::make_unique<zub::Transaction>(cx.conn);
                 for (int i = 0; i < 1000; ++i) {
                     ds.moveTo(i);
                     ds.setValue(QStringLiteral("obs_zub"), tag);
                     ds.post();
                 }
                 zub::DbConnection::setFaultHookForTests([&](const QString &sql, const QVariantList &, bool) {
                     if (programSql.isEmpty())
                         programSql = sql;
                 });
             },
             [&] { result = ds.applyUpdates(0, false); },
             [&] {
                 zub::DbConnection::setFaultHookForTests(nullptr);
                 return QStringList{QStringLiteral("applied %1").arg(result.applied), programSql} + written(db, p, tag);
             },
             [&] {
                 zub::DbConnection::setFaultHookForTests(nullptr);
                 unit.reset(); // rolled back
                 ds.cancelUpdates();
             },
             nullptr,
             [&] {
                 // One row's change is taken back before the store: its write is skipped.
                 ds.moveTo(0);
                 ds.setValue(QStringLiteral("obs_zub"), ft.rows[0][cObs]);
                 ds.post();
                 result = ds.applyUpdates(0, false);
             }},
            {[&] { db.transaction(); },
             [&] {
                 QSqlQuery u(db);
                 u.prepare(update);
                 floorApplied = 0;
                 for (int i = 0; i < 1000; ++i) {
                     const QList<QVariant> &r = ft.rows[size_t(i)];
                     u.addBindValue(tag);
                     u.addBindValue(r[cNumero]);
                     u.addBindValue(r[cObs]);
                     if (u.exec() && u.numRowsAffected() == 1)
                         ++floorApplied;
                 }
             },
             [&] {
                 return QStringList{QStringLiteral("applied %1").arg(floorApplied), update} + written(db, p, tag);
             },
             [&] { db.rollback(); }});
    }
}

void measureProductionList(Context &cx, Table &table)
{
    // The form's list of the busiest professional's month at their place for
    // their payer, as the form opens it, against its statement read bare.
    const Picks &p = cx.picks;
    zub::AppSettings settings;
    settings.loginDb = cx.opt.db;
    zub::Tdm dm(settings);
    ClientDataSet *z = dm.group<zub::ProductionData>().cds_zub;
    const QVariantMap values{{QStringLiteral("id_nome"), p.professional},
                             {QStringLiteral("de"), p.first},
                             {QStringLiteral("ate"), p.next},
                             {QStringLiteral("loc_zub"), p.professionalPlace},
                             {QStringLiteral("id_prestador_pagador"), p.professionalPayer}};
    const zub::ParsedSql ps = zub::parseNamedParams(z->sql());
    QVariantList positional;
    for (const QString &n : ps.names)
        positional << values.value(n);
    FloorTable ft;
    QSqlDatabase db = dm.my_conexao_med->database();
    floorRead(ft, db, ps.sql, positional);
    Row &l = table.add(QStringLiteral("production form's month list, busiest professional / its statement"), 1.5);
    table.measure(l,
                  {nullptr,
                   [&] {
                       z->close();
                       for (auto it = values.begin(); it != values.end(); ++it)
                           z->setParam(it.key(), it.value());
                       z->open();
                       z->last();
                   },
                   [&] { return rowsOf(*z, ft.names); }, [&] { z->cancelUpdates(); }, nullptr,
                   [&] {
                       z->close();
                       for (auto it = values.begin(); it != values.end(); ++it)
                           z->setParam(it.key(), it.value());
                       z->open();
                       z->last();
                       dropFirstRow(z);
                   }},
                  {nullptr, [&] { floorRead(ft, db, ps.sql, positional); }, [&] { return rowsOf(ft); }, nullptr});
    l.note = QStringLiteral("professional %1 at %2 for payer %3: %4 rows")
                 .arg(p.professional)
                 .arg(p.professionalPlace, p.professionalPayer)
                 .arg(z->recordCount());
    // The bench's own count of the professional's rows of the month there.
    const QVariant own =
        firstValue(db,
                   QStringLiteral("select count(*) from zubernacolo where id_nome = ? and data >= ? and data < ? and "
                                  "loc_zub = ? and id_prestador_pagador = ?"),
                   {p.professional, p.first, p.next, p.professionalPlace, p.professionalPayer});
    Table::checkOwn(l, QString(), qint64(ft.rows.size()), own.toLongLong());
    cx.toAnalyse.push_back({QStringLiteral("production form's month list (cds_zub, screen pn_lancar_producao)"), ps.sql, positional,
                            Asked::period(QStringLiteral("data"), p.first, p.next)
                                .about(QStringLiteral("professional %1").arg(p.professional), p.professional)});
}

} // namespace bench
