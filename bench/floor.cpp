/*
 * Reads a statement's rows into a FloorTable with a plain QSqlQuery loop, turns values into the
 * text a grid cell shows or the exact text answers are compared in, and shows a table through a
 * minimal QAbstractTableModel. Both answerRows overloads render rows through the same per-value
 * text, one tab-joined line per row, so a dataset's answer and a statement's answer can be
 * compared line by line; listAnswer then puts the order-by key values in front of those lines and
 * sorts the rows themselves. FloorModel holds its table and any row order by pointer, so both must
 * outlive the model's use of them.
 */
#include "floor.h"

#include <cmath>
#include <limits>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/data/dataset.h"
#include "core/data/dataset_p.h"
#include "core/data/dberror.h"

namespace bench {

// With no values the statement runs directly; otherwise it is prepared and each value is bound by
// position, stopping at the first failure. Any failure throws zub::DbError with the driver's text
// before t is touched, so a failed read leaves the previous contents in place.
void floorRead(FloorTable &t, QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    // Forward-only lets the driver hand rows over without keeping them for scrolling back.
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
        throw zub::DbError(q.lastError().text());
    // The names come from the result's record and replace those of any earlier read.
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    t.names.clear();
    for (int i = 0; i < n; ++i)
        t.names << rec.fieldName(i);
    t.rows.clear();
    // size() is -1 when the driver cannot tell the row count, so space is reserved only when it is
    // known.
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

QString floorText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Below 1e15 a double holds every integer exactly, so the qint64 conversion loses nothing.
        if (std::abs(d) < 1e15 && d == std::trunc(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                    : QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return v.toString();
    }
}

// Null gets the marker \N so that NULL and an empty text give different keys. Doubles and floats
// use 17 significant digits, enough to tell apart any two different doubles; integer types print
// exactly, byte arrays as hex.
QString valueKey(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("\\N");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

// Does nothing for a null, closed or empty dataset. The read-only flag is lifted only around the
// removal and then restored to what it was.
void dropFirstRow(zub::ClientDataSet *ds)
{
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    const bool readOnly = ds->isReadOnly();
    ds->setReadOnly(false);
    ds->first();
    ds->remove();
    ds->setReadOnly(readOnly);
}

namespace {

QString answerText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QStringLiteral("NULL");
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                        : QStringLiteral("NULL");
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default: {
        QString t = v.toString();
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    }
    }
}

} // namespace

// A null or closed dataset gives the single line "(not open)". Field indexes are looked up once
// per column name; a name the dataset lacks has an index below zero and shows "(no field)" in
// every row.
QStringList answerRows(const zub::ClientDataSet *ds, const QStringList &columns)
{
    QStringList out;
    if (!ds || !ds->isActive())
        return {QStringLiteral("(not open)")};
    std::vector<int> fields;
    for (const QString &c : columns)
        fields.push_back(ds->fieldIndex(c));
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList cells;
        for (int f : fields)
            cells << (f < 0 ? QStringLiteral("(no field)") : answerText(ds->valueAt(r, f)));
        out << cells.join(u'\t');
    }
    return out;
}

QStringList answerRows(const FloorTable &t)
{
    QStringList out;
    for (const QList<QVariant> &row : t.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << answerText(v);
        out << cells.join(u'\t');
    }
    return out;
}

// Uses the last "order by " of the whitespace-simplified statement, and only when no closing
// parenthesis follows it, which keeps an order by inside a subquery or call out. For "select a, b
// from t order by t.b desc, a limit 5" with columns a, b the keys are columns 1 and 0 and each row
// adds a line "order <b>\t<a>". Rows that tie have equal key lines, so their order among
// themselves does not change the answer; the sorted rows follow.
QStringList listAnswer(const QString &sql, const QStringList &columns, QStringList rows)
{
    // The statement's last order by, at its own level.
    const QString flat = sql.simplified();
    const qsizetype at = flat.lastIndexOf(QLatin1String("order by "), -1, Qt::CaseInsensitive);
    QList<int> keys;
    if (at >= 0 && flat.indexOf(u')', at) < 0) {
        // 9 is the length of "order by ".
        QString tail = flat.mid(at + 9);
        // The word boundaries keep a key such as "format" from ending the list at "for".
        const qsizetype end = tail.indexOf(QRegularExpression(QStringLiteral("\\b(limit|for|lock)\\b"),
                                                                  QRegularExpression::CaseInsensitiveOption));
        if (end >= 0)
            tail = tail.left(end);
        for (QString k : tail.split(u',')) {
            // "x.name desc" becomes "name": the first word, then the part after its last dot.
            k = k.trimmed().section(u' ', 0, 0).section(u'.', -1);
            const int c = int(columns.indexOf(k));
            if (c < 0)
                break; // an expression: the order past it is not read
            keys << c;
        }
    }
    QStringList out;
    out.reserve(rows.size() * 2 + 1);
    // With no key read the count is 0, no key lines follow and only the sorted rows are compared.
    out << QStringLiteral("ordered by %1 column(s)").arg(keys.size());
    if (!keys.isEmpty())
        for (const QString &r : rows) {
            const QStringList cells = r.split(u'\t');
            QStringList k;
            for (int c : keys)
                k << cells.value(c);
            out << QStringLiteral("order ") + k.join(u'\t');
        }
    // rows is taken by value, so sorting it leaves the caller's list alone.
    rows.sort();
    return out + rows;
}

const QCollator &titleCollator()
{
    // Built once, on the first call; every caller shares this instance.
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Portuguese, QLocale::Brazil));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        return col;
    }();
    return c;
}

const UCollator *titleKeyCollator()
{
    // The program's own collator: its settings decide the order, and the
    // floor's keys are then exactly the ones the program's sort compares.
    return zub::dataset_detail::collator();
}

int FloorModel::rowCount(const QModelIndex &p) const
{
    // Only the invisible root has rows, so any valid parent gives 0.
    return p.isValid() ? 0 : int(m_t->rows.size());
}

int FloorModel::columnCount(const QModelIndex &p) const
{
    if (p.isValid())
        return 0;
    return m_columns.empty() ? int(m_t->names.size()) : int(m_columns.size());
}

QVariant FloorModel::data(const QModelIndex &i, int role) const
{
    if (role != Qt::DisplayRole || !i.isValid())
        return QVariant();
    // With an order set, view row i shows table row (*m_order)[i], so order {2, 0, 1} shows table
    // row 2 first; the order must hold an entry for each of the table's rows. A selected column
    // maps through m_columns the same way.
    const size_t row = m_order ? size_t((*m_order)[size_t(i.row())]) : size_t(i.row());
    return floorText(m_t->rows[row][m_columns.empty() ? i.column() : m_columns[size_t(i.column())]]);
}

QVariant FloorModel::headerData(int section, Qt::Orientation o, int role) const
{
    // A section past the titles, or any other role or orientation, falls back to the base class.
    const QStringList &titles = m_columns.empty() ? m_t->titles : m_titles;
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
        return titles[section];
    return QAbstractTableModel::headerData(section, o, role);
}

void FloorModel::setOrder(const std::vector<int> *order)
{
    // A reset rather than row moves, since any row may land anywhere; only the pointer is kept.
    beginResetModel();
    m_order = order;
    endResetModel();
}

void FloorModel::setColumns(std::vector<int> columns, const QStringList &titles)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_titles = titles;
    endResetModel();
}

void FloorModel::reset()
{
    // Tells views to read everything again, for rows replaced in the table itself.
    beginResetModel();
    endResetModel();
}

void FloorModel::rowsChanged(int first, int last)
{
    // A reversed range emits nothing; otherwise every column of rows first to last is marked
    // changed.
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

} // namespace bench
