#include "core/kit/dbgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "core/kit/binders.h"
#include "core/data/fieldinput.h"
#include "core/base/prompts.h"

namespace zub {

// Maps the grid's columns onto the fields of the data source.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}
    ~GridModel() override
    {
        if (m_refusedIn)
            m_refusedIn->setRefusedInput(this, QString());
    }

    void setSource(DataSource *src)
    {
        if (src != m_src)
            dropRefusals();
        beginResetModel();
        for (const auto &c : m_conns)
            disconnect(c);
        m_conns.clear();
        m_src = src;
        if (m_src) {
            m_conns << connect(m_src, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
            m_conns << connect(m_src, &QAbstractItemModel::modelReset, this, [this] {
                remap();
                endResetModel();
                relocateRefusals();
            });
            m_conns << connect(m_src, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex &a, const QModelIndex &b) {
                                   if (columnCount() > 0)
                                       emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
                               });
            m_conns << connect(m_src, &QAbstractItemModel::rowsAboutToBeInserted, this,
                               [this](const QModelIndex &, int f, int l) { beginInsertRows(QModelIndex(), f, l); });
            m_conns << connect(m_src, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
            m_conns << connect(m_src, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                               [this](const QModelIndex &, int f, int l) { beginRemoveRows(QModelIndex(), f, l); });
            m_conns << connect(m_src, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        }
        remap();
        endResetModel();
    }

    void setColumns(const QList<GridColumn> &cols)
    {
        beginResetModel();
        m_cols = cols;
        remap();
        endResetModel();
    }

    // The grid's columns and each one's field number, worked out once per
    // change of columns or fields rather than for every cell.
    void remap()
    {
        m_effective = m_cols;
        if (m_cols.isEmpty() && m_src && m_src->dataSet()) {
            const ClientDataSet *ds = m_src->dataSet();
            for (int i = 0; i < ds->fieldCount(); ++i)
                m_effective << GridColumn{ds->field(i).name, QString(), 0, false};
        }
        m_fieldOf.clear();
        for (const GridColumn &c : std::as_const(m_effective))
            m_fieldOf.push_back(m_src ? m_src->columnOf(c.field) : -1);
    }

    const QList<GridColumn> &effectiveColumns() const { return m_effective; }

    int sourceColumn(int col) const { return col >= 0 && col < int(m_fieldOf.size()) ? m_fieldOf[size_t(col)] : -1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_src ? 0 : m_src->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_effective.size());
    }
    QVariant data(const QModelIndex &idx, int role) const override
    {
        if (role == Qt::TextAlignmentRole && idx.column() < m_effective.size() && m_effective[idx.column()].alignment)
            return int(m_effective[idx.column()].alignment);
        const int sc = sourceColumn(idx.column());
        if (sc < 0)
            return QVariant();
        if (const Refusal *r = refusalAt(idx)) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return r->text;
            case Qt::BackgroundRole:
                return kRefusedColour;
            case Qt::ToolTipRole:
                return r->problem;
            default:
                break;
            }
        }
        if (role == Qt::ForegroundRole && m_rowColour && m_src->dataSet() && m_src->dataSet()->isActive()) {
            const QColor c = m_rowColour(m_src->dataSet(), idx.row());
            if (c.isValid())
                return c;
        }
        return m_src->data(m_src->index(idx.row(), sc), role);
    }
    // What the dataset holds for a cell, whatever was typed into it.
    QString storedText(const QModelIndex &idx) const
    {
        const int sc = sourceColumn(idx.column());
        return sc < 0 ? QString() : m_src->data(m_src->index(idx.row(), sc), Qt::EditRole).toString();
    }

    // --- texts typed into cells that their fields refused: each stays in its
    // cell, shown marked, and the dataset stores nothing while one is there.
    // A refusal follows its row through a new reading of the dataset (closed
    // and opened again, sorted, filtered) by the row's key; it ends when the
    // cell takes a value or the user gives it up with Esc.
    struct Refusal {
        QPersistentModelIndex cell;
        QVariantList key; // the row's key values; empty for a row not stored yet
        QString field;
        QString text;
        QString problem;
    };
    const Refusal *refusalAt(const QModelIndex &idx) const
    {
        for (const Refusal &r : m_refusals)
            if (r.cell.isValid() && r.cell == idx)
                return &r;
        return nullptr;
    }
    void refuse(const QModelIndex &idx, const QString &text, const QString &problem)
    {
        forget(idx);
        m_refusals.push_back({QPersistentModelIndex(idx), keyOf(idx.row()), effectiveColumns()[idx.column()].field,
                              text, problem});
        settle();
        emit dataChanged(idx, idx);
    }
    void accept(const QModelIndex &idx)
    {
        if (forget(idx)) {
            settle();
            emit dataChanged(idx, idx);
        }
    }

private:
    static inline const QColor kRefusedColour{255, 214, 214};

    bool forget(const QModelIndex &idx)
    {
        const auto n = m_refusals.size();
        m_refusals.erase(std::remove_if(m_refusals.begin(), m_refusals.end(),
                                        [&](const Refusal &r) { return r.cell.isValid() && r.cell == idx; }),
                         m_refusals.end());
        return m_refusals.size() != n;
    }
    QVariantList keyOf(int row) const
    {
        QVariantList key;
        const ClientDataSet *ds = m_src ? m_src->dataSet() : nullptr;
        if (!ds)
            return key;
        for (int i = 0; i < ds->fieldCount(); ++i) {
            if (!ds->field(i).key)
                continue;
            const QVariant v = ds->valueAt(row, ds->field(i).name);
            if (v.isNull())
                return {};
            key << v;
        }
        return key;
    }
    // After the dataset was read again: each refusal goes back to its row, or
    // ends when the open dataset no longer holds that row. While the dataset is
    // closed the refusals wait for it to open again.
    void relocateRefusals()
    {
        const ClientDataSet *ds = m_src ? m_src->dataSet() : nullptr;
        if (m_refusals.isEmpty() || !ds || !ds->isActive())
            return;
        for (Refusal &r : m_refusals) {
            if (r.cell.isValid())
                continue;
            const int col = columnOf(r.field);
            int row = -1;
            for (int i = 0; !r.key.isEmpty() && col >= 0 && i < rowCount() && row < 0; ++i)
                if (keyOf(i) == r.key)
                    row = i;
            if (row >= 0)
                r.cell = QPersistentModelIndex(index(row, col));
        }
        m_refusals.erase(std::remove_if(m_refusals.begin(), m_refusals.end(),
                                        [](const Refusal &r) { return !r.cell.isValid(); }),
                         m_refusals.end());
        settle();
    }
    int columnOf(const QString &field) const
    {
        for (int c = 0; c < m_effective.size(); ++c)
            if (m_effective[c].field.compare(field, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    void dropRefusals()
    {
        m_refusals.clear();
        settle();
    }
    // Tells the dataset whether a refused text waits in this grid.
    void settle()
    {
        QStringList problems;
        for (const Refusal &r : m_refusals)
            problems << r.problem;
        if (m_refusedIn && m_refusedIn != (m_src ? m_src->dataSet() : nullptr))
            m_refusedIn->setRefusedInput(this, QString());
        m_refusedIn = m_src ? m_src->dataSet() : nullptr;
        if (m_refusedIn)
            m_refusedIn->setRefusedInput(this, problems.join(u'\n'));
    }

public:
    void giveUpRefusals() { dropRefusals(); }
    bool setData(const QModelIndex &idx, const QVariant &value, int role) override
    {
        const int sc = sourceColumn(idx.column());
        if (sc < 0)
            return false;
        // Text typed into a cell is checked as any typed value, named by the column's title.
        if (role == Qt::EditRole && value.metaType().id() == QMetaType::QString && m_src->dataSet()) {
            const FieldDef &f = m_src->dataSet()->field(sc);
            const TypedInput in = checkTyped(
                f, value.toString(), cleanCaption(headerData(idx.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
            if (!in.ok) {
                m_lastRefusal = in.problem;
                prompts().error(in.problem);
                return false;
            }
            return m_src->setData(m_src->index(idx.row(), sc), in.value, role);
        }
        return m_src->setData(m_src->index(idx.row(), sc), value, role);
    }
    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        const int sc = sourceColumn(idx.column());
        if (sc < 0)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = m_src->flags(m_src->index(idx.row(), sc));
        const QString field = effectiveColumns()[idx.column()].field;
        if (m_readOnly || effectiveColumns()[idx.column()].readOnly ||
            m_readOnlyFields.contains(field.toLower()))
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal)
            return QVariant();
        const auto cols = effectiveColumns();
        if (section < 0 || section >= cols.size())
            return QVariant();
        if (role == Qt::DisplayRole) {
            if (!cols[section].title.isEmpty())
                return cols[section].title;
            const int sc = sourceColumn(section);
            return sc >= 0 ? m_src->headerData(sc, Qt::Horizontal, role) : QVariant(cols[section].field);
        }
        if (role == Qt::FontRole) {
            QFont f = QApplication::font();
            f.setBold(section == m_boldColumn);
            return f;
        }
        return QVariant();
    }

    int m_boldColumn = -1;
    DbGrid::RowColour m_rowColour;
    QString m_lastRefusal; // the message of the last typed value a cell refused
    bool m_readOnly = false;
    QSet<QString> m_readOnlyFields;

private:
    QList<Refusal> m_refusals;
    QPointer<ClientDataSet> m_refusedIn; // the dataset told of the refusals
    DataSource *m_src = nullptr;
    QList<GridColumn> m_cols;
    QList<GridColumn> m_effective;
    std::vector<int> m_fieldOf;
    QList<QMetaObject::Connection> m_conns;
};

// Cell editing: a text the cell refuses is not lost. It stays in the cell,
// marked (the model keeps it), and the editor opens on it again while the user
// is still in the grid (Enter); a user who went elsewhere (a click on another
// control, another screen) finds it there when coming back. The editor never
// opens on a grid that is not shown.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(DbGrid *view, GridModel *model) : QStyledItemDelegate(view), m_view(view), m_model(model)
    {
        // A refused cell left with Esc gives up what was typed.
        connect(this, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::RevertModelCache && editor == m_editor && m_editing.isValid())
                        m_model->accept(m_editing);
                });
    }

    QWidget *openEditor() const { return m_editor; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        m_editing = QPersistentModelIndex(index);
        m_view->hearFlushes(true);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (const GridModel::Refusal *r = line ? m_model->refusalAt(index) : nullptr) {
            line->setText(r->text);
            markRefused(line, r->problem);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QString typed = line->text();
        const GridModel::Refusal *refused = m_model->refusalAt(index);
        // The same refused text left again is kept, and not refused twice in a row.
        if (!refused || refused->text != typed) {
            if (m_model->storedText(index) == typed) {
                m_model->accept(index);
                return;
            }
            m_model->m_lastRefusal.clear();
            if (model->setData(index, typed, Qt::EditRole)) {
                m_model->accept(index);
                return;
            }
            m_model->refuse(index, typed,
                            m_model->m_lastRefusal.isEmpty() ? QStringLiteral("Valor recusado")
                                                             : m_model->m_lastRefusal);
        }
        // Still in the grid: the editor opens on the text again, once the
        // closing of this one is over.
        QPointer<DbGrid> view = m_view;
        const QPersistentModelIndex again(index);
        QTimer::singleShot(0, m_view, [view, again] {
            if (view && again.isValid() && view->isVisible() && view->hasFocus()) {
                view->setCurrentIndex(again);
                view->edit(again);
            }
        });
    }

private:
    DbGrid *m_view;
    GridModel *m_model;
    mutable QPointer<QWidget> m_editor;        // the editor open now, if any
    mutable QPersistentModelIndex m_editing;   // its cell
};

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this, m_model));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    // Only the sorted column's title is bold, never the selected row's columns.
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const auto cols = columns();
        if (col < 0 || col >= cols.size())
            return;
        if (m_titleSort)
            sortByColumn(col);
        emit titleClicked(cols[col].field);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid())
                    return;
                ClientDataSet *ds = dataSet();
                if (ds && ds->isActive() && ds->recNo() != current.row()) {
                    if (keepsRefusedText(ds)) {
                        scheduleFollow();
                        return;
                    }
                    m_syncing = true;
                    ds->moveTo(current.row());
                    m_syncing = false;
                    // The dataset kept its row (its form keeps a row not saved):
                    // the grid shows that row again.
                    if (ds->recNo() != current.row())
                        scheduleFollow();
                }
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        followDataSet();
        const auto cols = columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].width > 0)
                setColumnWidth(i, cols[i].width);
    });
}

void DbGrid::setDataSource(DataSource *ds)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    hearFlushes(false);
    m_source = ds;
    m_model->setSource(ds);
    if (m_source)
        connect(m_source, &DataSource::currentRowChanged, this, [this] { scheduleFollow(); });
    hearFlushes(static_cast<CellDelegate *>(itemDelegate())->openEditor() != nullptr);
    followDataSet();
}

void DbGrid::hearFlushes(bool on)
{
    // Whenever the dataset asks its controls for what they hold (a store, a
    // move, the question before the program closes), a cell being typed in
    // gives its text too, as a bound edit does.
    if (on && !m_flushHook && dataSet())
        m_flushHook = connect(dataSet(), &ClientDataSet::updateRecord, this, [this] { commitOpenEditor(false); });
    else if (!on && m_flushHook)
        disconnect(m_flushHook);
}

void DbGrid::giveUpRefusedCells() { m_model->giveUpRefusals(); }

void DbGrid::commitOpenEditor(bool close)
{
    auto *delegate = static_cast<CellDelegate *>(itemDelegate());
    // (A closed editor lingers hidden until it is deleted.)
    QWidget *editor = delegate->openEditor();
    if (!editor) {
        // The last editor is gone: the next one to open is heard again.
        hearFlushes(false);
        return;
    }
    if (editor->isHidden() || state() != QAbstractItemView::EditingState)
        return;
    commitData(editor); // a refused text stays in the cell, marked
    if (close)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DbGrid::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // A cell being edited keeps what is being typed in it. Rows are repainted
    // once the program is idle, which may come after the editor opened, and the
    // view would otherwise put the stored value back into that editor.
    const QModelIndex editing = currentIndex();
    if (state() == QAbstractItemView::EditingState && editing.isValid() && editing.row() >= topLeft.row() &&
        editing.row() <= bottomRight.row() && editing.column() >= topLeft.column() &&
        editing.column() <= bottomRight.column()) {
        viewport()->update();
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

void DbGrid::hideEvent(QHideEvent *event)
{
    // Its screen is left: the cell being edited takes what was typed and its
    // editor closes, so no hidden editor keeps the keyboard.
    commitOpenEditor(true);
    QTableView::hideEvent(event);
}

void DbGrid::scheduleFollow()
{
    // The grid shows the dataset's current row once the program is idle again:
    // a loop that moves the cursor thousands of times moves the grid once.
    if (m_followPending)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followPending = false;
            followDataSet();
        },
        Qt::QueuedConnection);
}

void DbGrid::followDataSet()
{
    ClientDataSet *ds = dataSet();
    if (m_syncing || !ds || !ds->isActive())
        return;
    const int row = ds->recNo();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A click that moves the dataset off a new row nobody typed into drops
    // that row, and the rows under the mouse shift before the click selects:
    // the selected row is then another than the current one. With one row
    // chosen at a time, the highlighted row is always the current one.
    const bool selectedRight = selectionMode() != QAbstractItemView::SingleSelection ||
                               (selectionModel()->isRowSelected(row, QModelIndex()) &&
                                selectionModel()->selectedRows().size() == 1);
    if (currentIndex().row() == row && selectedRight)
        return;
    m_syncing = true;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, col));
    m_syncing = false;
}

void DbGrid::setColumns(const QList<GridColumn> &cols) { m_model->setColumns(cols); }

QList<GridColumn> DbGrid::columns() const { return m_model->effectiveColumns(); }

int DbGrid::columnOfField(const QString &field) const
{
    const auto cols = columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbGrid::setReadOnlyFields(const QStringList &fields)
{
    m_model->m_readOnlyFields.clear();
    for (const QString &f : fields)
        m_model->m_readOnlyFields.insert(f.toLower());
}

void DbGrid::setReadOnly(bool ro)
{
    m_model->m_readOnly = ro;
    setEditTriggers(ro ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setRowColour(RowColour colour)
{
    m_model->m_rowColour = std::move(colour);
    viewport()->update();
}

void DbGrid::sortByColumn(int column)
{
    ClientDataSet *ds = dataSet();
    const auto cols = columns();
    if (!ds || column < 0 || column >= cols.size())
        return;
    const QString field = cols[column].field;
    const bool descending = ds->indexName() == field + QStringLiteral("_ASC");
    const QString name = field + (descending ? QStringLiteral("_DESC") : QStringLiteral("_ASC"));
    if (!ds->hasIndex(name))
        ds->addIndex(name, field, descending);
    m_model->m_boldColumn = column;
    emit m_model->headerDataChanged(Qt::Horizontal, 0, int(cols.size()) - 1);
    ds->setIndexName(name);
    if (ds->isActive())
        ds->first();
}

bool DbGrid::isTitleBold(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

void DbGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DbGrid::selectedRowNumbers() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString gridAsText(const DbGrid *grid, bool withTitles)
{
    QString out;
    const auto cols = grid->columns();
    const QAbstractItemModel *m = grid->model();
    if (withTitles) {
        QStringList titles;
        for (int c = 0; c < cols.size(); ++c)
            titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        out += titles.join(u'\t') + QStringLiteral("\r\n");
    }
    const ClientDataSet *ds = grid->dataSet();
    if (!ds || !ds->isActive())
        return out;
    // Rows are read in place, so the cursor never moves and no scroll handler runs.
    QList<int> fields;
    for (const GridColumn &c : cols)
        fields << ds->fieldIndex(c.field);
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList vals;
        for (int fi : fields)
            vals << (fi >= 0 ? ds->textAt(r, fi) : QString());
        out += vals.join(u'\t') + QStringLiteral("\r\n");
    }
    return out;
}

void FullDBGridToClipBoard(DbGrid *DBGrid, bool PastHeader)
{
    QClipboard *cb = QApplication::clipboard();
    cb->clear();
    cb->setText(gridAsText(DBGrid, PastHeader));
}

void bindFilterEdit(QLineEdit *edit, ClientDataSet *ds, const QStringList &fields)
{
    QObject::connect(edit, &QLineEdit::textChanged, ds,
                     [ds, fields](const QString &text) {
                         if (ds->isActive())
                             ds->setContainsFilter(fields, text);
                     });
}

int findRowPastFilter(QLineEdit *filterEdit, const std::function<int()> &find)
{
    int row = find();
    if (row < 0 && !filterEdit->text().isEmpty()) {
        const QString filter = filterEdit->text();
        filterEdit->clear();
        row = find();
        if (row < 0)
            filterEdit->setText(filter);
    }
    return row;
}

} // namespace zub
