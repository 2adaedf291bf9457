#pragma once
// DataSource: the Qt model over a ClientDataSet (one column per field, one row per
// visible record). Views and data-aware controls bind to it; it passes on the
// dataset's data changes and moves, which the data module's handlers listen to.
#include <QAbstractTableModel>

#include "core/data/dataset.h"

namespace zub {

class DataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    DataSource(ClientDataSet *dataSet, const QString &name, QObject *parent = nullptr);
    ~DataSource() override;

    ClientDataSet *dataSet() const { return m_ds; }
    void setDataSet(ClientDataSet *ds);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column of a field, or -1.
    int columnOf(const QString &field) const;
    QString fieldAt(int column) const;
    // Tells the views now about rows changed since the program was last idle.
    void flushChanges();

signals:
    // Relayed from the dataset: a value of the current row changed (field), or the
    // current row changed (empty name).
    void dataChange(const QString &field);
    // The dataset's current row, for views that follow it.
    void currentRowChanged(int row);

private:
    friend class ClientDataSet; // tells the source of its moves and changes, and of its end
    void connectDataSet();
    void leaveDataSet();
    void markChanged(int first, int last);
    int m_dirtyFirst = -1;
    int m_dirtyLast = -1;
    ClientDataSet *m_ds = nullptr;
    QList<QMetaObject::Connection> m_conns;
};

} // namespace zub
