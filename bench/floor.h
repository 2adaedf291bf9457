#pragma once
// The floors' own pieces, in bare Qt: a month of rows read by a QSqlQuery loop
// into a vector, the text a cell shows, a minimal table model, the collator of
// title sorts, and the exact text of a value that answers are compared in.
#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <limits>
#include <optional>
#include <vector>

#include <unicode/ucol.h>

namespace zub {
class ClientDataSet;
} // namespace zub

namespace bench {

struct FloorTable {
    QStringList names;
    // The columns' titles a view shows (empty: the views number them).
    QStringList titles;
    std::vector<QList<QVariant>> rows;
    int col(const QString &name) const { return int(names.indexOf(name)); }
};

// Runs a statement with positional values and keeps every row's values.
// Throws zub::DbError when the server refuses it.
void floorRead(FloorTable &t, QSqlDatabase db, const QString &sql, const QVariantList &values);

// The text a grid cell shows for a value: numbers with up to fifteen
// significant digits, whole numbers as integers, dates day/month/year.
QString floorText(const QVariant &v);

// Whether a value read by a statement is null, told by the value's own marks
// without a call (a value the statement read has a type).
inline bool floorNull(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    return d.is_null || !d.typeInterface();
}

// A number's or a date's value, read in place by its type (a date as its day
// number, a moment as its milliseconds), of a value that is not null; its type
// is told by the value's own mark, without a call.
inline double floorNumberOf(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    switch (d.typeId()) {
    case QMetaType::Double:
        return *static_cast<const double *>(d.storage());
    case QMetaType::Int:
        return *static_cast<const int *>(d.storage());
    case QMetaType::UInt:
        return *static_cast<const uint *>(d.storage());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(d.storage()));
    case QMetaType::QDate:
        return double(static_cast<const QDate *>(d.storage())->toJulianDay());
    case QMetaType::QDateTime:
        return double(static_cast<const QDateTime *>(d.storage())->toMSecsSinceEpoch());
    default:
        return v.toDouble();
    }
}

// The same of any value; none for a null.
inline std::optional<double> floorNumber(const QVariant &v)
{
    if (floorNull(v))
        return std::nullopt;
    return floorNumberOf(v);
}

// The same as a key to sort or find it by: a null sorts first.
inline double floorKey(const QVariant &v)
{
    return floorNumber(v).value_or(-std::numeric_limits<double>::infinity());
}

// A value's exact text, for comparing answers: NULL told apart from an empty
// text, numbers with every digit of the double, dates in ISO form.
QString valueKey(const QVariant &v);

// The self-check's way of doing a dataset's work wrong: the first row it shows
// is dropped (a pending delete, which cancelUpdates takes back).
void dropFirstRow(zub::ClientDataSet *ds);

// Every row a dataset shows and every row a statement read, as compared
// texts: NULL, numbers in full, dates in ISO form, texts without trailing
// blanks (as the dataset reads them).
// The dataset's fields are taken in the order of the statement's columns
// (a column the dataset lacks shows as such).
QStringList answerRows(const zub::ClientDataSet *ds, const QStringList &columns);
QStringList answerRows(const FloorTable &t);

// A list's answer as far as its statement decides it: the values of its
// order-by columns row by row (rows that tie may come in any order), then
// every row, sorted.
QStringList listAnswer(const QString &sql, const QStringList &columns, QStringList rows);

// Titles sort as the office reads them: Brazilian Portuguese, case ignored.
const QCollator &titleCollator();

// The collator whose ICU sort keys order titles as the program's title sort
// does (Brazilian Portuguese, accents after the plain letter, case ignored).
const UCollator *titleKeyCollator();

// Every cell of a table of rows, in a given order of rows or as read.
class FloorModel : public QAbstractTableModel {
public:
    explicit FloorModel(const FloorTable *t) : m_t(t) {}
    int rowCount(const QModelIndex &p = QModelIndex()) const override;
    int columnCount(const QModelIndex &p = QModelIndex()) const override;
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // Shows the rows in this order (null: as read); views are told the whole
    // table changed.
    void setOrder(const std::vector<int> *order);
    // Shows these columns of the table's rows, in this order and under these
    // titles, without copying the rows (empty: every column, under the
    // table's own titles).
    void setColumns(std::vector<int> columns, const QStringList &titles);
    void reset();
    // Views are told that the rows at these places show something else.
    void rowsChanged(int first, int last);

private:
    const FloorTable *m_t;
    const std::vector<int> *m_order = nullptr;
    std::vector<int> m_columns;
    QStringList m_titles;
};

} // namespace bench
