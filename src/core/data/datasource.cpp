#include "core/data/datasource.h"

#include <QBrush>
#include <QDate>
#include <algorithm>

#include "core/data/dberror.h"
#include "core/base/prompts.h"

namespace zub {

DataSource::DataSource(ClientDataSet *dataSet, const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
    setDataSet(dataSet);
}

DataSource::~DataSource() { leaveDataSet(); }

void DataSource::leaveDataSet()
{
    for (const auto &c : m_conns)
        disconnect(c);
    m_conns.clear();
    if (m_ds)
        m_ds->removeSource(this);
}

void DataSource::setDataSet(ClientDataSet *ds)
{
    beginResetModel();
    leaveDataSet();
    m_ds = ds;
    connectDataSet();
    endResetModel();
}

void DataSource::connectDataSet()
{
    if (!m_ds)
        return;
    m_conns << connect(m_ds, &ClientDataSet::viewReset, this, [this] {
        m_dirtyFirst = -1;
        beginResetModel();
        endResetModel();
    });
    // One row at a time: views keep their place and their selection.
    m_conns << connect(m_ds, &ClientDataSet::rowsAboutToBeInserted, this, [this](int first, int last) {
        flushChanges();
        beginInsertRows(QModelIndex(), first, last);
    });
    m_conns << connect(m_ds, &ClientDataSet::rowsInserted, this, [this] { endInsertRows(); });
    m_conns << connect(m_ds, &ClientDataSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
        flushChanges();
        beginRemoveRows(QModelIndex(), first, last);
    });
    m_conns << connect(m_ds, &ClientDataSet::rowsRemoved, this, [this] { endRemoveRows(); });
    // A row that moved changes what the rows between its old and its new place
    // show; views repaint those (a move of the model's rows would make the
    // grid's row header renumber every row of the list, each time).
    m_conns << connect(m_ds, &ClientDataSet::rowMoved, this, [this](int from, int to) {
        markChanged(std::min(from, to), std::max(from, to));
        emit currentRowChanged(m_ds->recNo());
    });
    m_conns << connect(m_ds, &ClientDataSet::valuesChanged, this, [this] { markChanged(0, rowCount() - 1); });
    m_conns << connect(m_ds, &ClientDataSet::rowChanged, this, [this](int row) { markChanged(row, row); });
    // A move (currentRowChanged, then dataChange with no name) and a change
    // of a value are told by the dataset itself.
    m_ds->addSource(this);
}

void DataSource::markChanged(int first, int last)
{
    // Views repaint when the program is idle: the rows changed meanwhile are
    // told once, as one range, however many edits a loop made.
    if (first < 0 || last < first)
        return;
    const bool pending = m_dirtyFirst >= 0;
    m_dirtyFirst = pending ? std::min(m_dirtyFirst, first) : first;
    m_dirtyLast = pending ? std::max(m_dirtyLast, last) : last;
    if (!pending)
        QMetaObject::invokeMethod(this, [this] { flushChanges(); }, Qt::QueuedConnection);
}

void DataSource::flushChanges()
{
    if (m_dirtyFirst < 0)
        return;
    const int last = std::min(m_dirtyLast, rowCount() - 1);
    const int first = m_dirtyFirst;
    m_dirtyFirst = -1;
    if (first <= last && columnCount() > 0)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

int DataSource::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds || !m_ds->isActive())
        return 0;
    return m_ds->recordCount();
}

int DataSource::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds)
        return 0;
    return m_ds->fieldCount();
}

QVariant DataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_ds)
        return QVariant();
    // Columns are the dataset's fields in order, read by number.
    const int col = index.column();
    const FieldDef &f = m_ds->field(col);
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->displayTextAt(index.row(), col);
    case Qt::EditRole: {
        if (f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt)
            return m_ds->textAt(index.row(), col);
        return m_ds->valueAt(index.row(), col);
    }
    case Qt::TextAlignmentRole:
        if (f.money || f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool DataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_ds)
        return false;
    const QString field = m_ds->field(index.column()).name;
    try {
        if (m_ds->recNo() != index.row())
            m_ds->moveTo(index.row());
        m_ds->setValue(field, value);
        m_ds->post();
        return true;
    } catch (const DbError &e) {
        prompts().error(e.text());
        return false;
    }
}

Qt::ItemFlags DataSource::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_ds)
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const FieldDef &f = m_ds->field(index.column());
    if (!m_ds->isReadOnly() && !f.readOnly && !f.lookup && f.type != FieldType::Blob)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_ds || section < 0 || section >= m_ds->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_ds->field(section).label;
    return QVariant();
}

int DataSource::columnOf(const QString &field) const { return m_ds ? m_ds->fieldIndex(field) : -1; }

QString DataSource::fieldAt(int column) const
{
    return m_ds && column >= 0 && column < m_ds->fieldCount() ? m_ds->field(column).name : QString();
}

} // namespace zub
