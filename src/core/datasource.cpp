/*
 * Adapts a ClientDataSet to QAbstractTableModel, with one row per record and one column per
 * declared field. It turns the dataset's signals into model resets, row dataChanged calls, and its
 * own dataChange and currentRowChanged signals. An edit made through setData moves the dataset's
 * cursor, sets the value and posts it. A DbError from that is shown through prompts instead of
 * propagating.
 */
#include "core/datasource.h"

#include <QBrush>
#include <QDate>

#include "core/dberror.h"
#include "core/prompts.h"

namespace zub {

DataSource::DataSource(ClientDataSet *dataSet, const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
    setDataSet(dataSet);
}

void DataSource::setDataSet(ClientDataSet *ds)
{
    // The reset wraps the swap so views drop old indexes. The old connections are cut so the
    // previous dataset no longer drives this model.
    beginResetModel();
    for (const auto &c : m_conns)
        disconnect(c);
    m_conns.clear();
    m_ds = ds;
    connectDataSet();
    endResetModel();
}

void DataSource::connectDataSet()
{
    // With no dataset, nothing is connected and rowCount and columnCount both return 0.
    if (!m_ds)
        return;
    m_conns << connect(m_ds, &ClientDataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    m_conns << connect(m_ds, &ClientDataSet::rowChanged, this, [this](int row) {
        // A row number outside the current range is ignored.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    m_conns << connect(m_ds, &ClientDataSet::dataChange, this, &DataSource::dataChange);
    m_conns << connect(m_ds, &ClientDataSet::afterScroll, this, [this] { emit currentRowChanged(m_ds->recNo()); });
}

int DataSource::rowCount(const QModelIndex &parent) const
{
    // A closed dataset shows no rows, while columnCount still reports its fields.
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
    const FieldDef &f = m_ds->field(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->displayTextAt(index.row(), f.name);
    case Qt::EditRole: {
        const QVariant v = m_ds->valueAt(index.row(), f.name);
        // Numeric fields hand the editor textAt's text instead of the stored value v.
        if (f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt)
            return m_ds->textAt(index.row(), f.name);
        return v;
    }
    case Qt::TextAlignmentRole:
        if (f.type == FieldType::Float || f.type == FieldType::Integer || f.type == FieldType::LargeInt)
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
        // The cursor is moved only when it sits on another record; the move emits afterScroll and
        // so currentRowChanged.
        if (m_ds->recNo() != index.row())
            m_ds->moveTo(index.row());
        m_ds->setValue(field, value);
        // Each accepted cell edit is posted at once, one field per post.
        m_ds->post();
        return true;
    } catch (const DbError &e) {
        // Only DbError is caught here; returning false tells the view the edit was not taken.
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
    // All four conditions must hold; blobs, lookups and read-only fields or datasets stay
    // selectable but not editable.
    if (!m_ds->isReadOnly() && !f.readOnly && !f.lookup && f.type != FieldType::Blob)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || !m_ds || section < 0 || section >= m_ds->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_ds->field(section).label;
    return QVariant();
}

// Returns -1 when there is no dataset, as well as whatever fieldIndex reports for an unknown name.
int DataSource::columnOf(const QString &field) const { return m_ds ? m_ds->fieldIndex(field) : -1; }

QString DataSource::fieldAt(int column) const
{
    return m_ds && column >= 0 && column < m_ds->fieldCount() ? m_ds->field(column).name : QString();
}

} // namespace zub
