#pragma once
// DbGrid: a table view over a DataSource with its own column list (field, title,
// width), kept in step with the dataset's current row both ways. A text typed
// into a cell that its field refuses stays in the cell, marked, and stops the
// dataset's store until it is corrected or given up with Esc; it follows its
// row when the dataset is read again. It offers the
// grid behaviours the screens share: sorting by a click on a column title, a
// filter edit, and copying the whole grid to the clipboard.
#include <QAbstractTableModel>
#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QSet>
#include <QTableView>
#include <functional>

#include "core/data/datasource.h"

namespace zub {

struct GridColumn {
    QString field;
    QString title; // empty: the field's label
    int width = 0; // pixels; 0: default
    bool readOnly = false;
    // The cells' alignment; none: by the field's type (numbers to the right).
    Qt::Alignment alignment = {};
};

class GridModel;
class CellDelegate;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *ds);
    DataSource *dataSource() const { return m_source; }
    ClientDataSet *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

    // The grid's columns, in order; an empty list shows every field.
    void setColumns(const QList<GridColumn> &cols);
    QList<GridColumn> columns() const;
    int columnOfField(const QString &field) const;
    // Fields that may not be edited in this grid (keys, guarded flags).
    void setReadOnlyFields(const QStringList &fields);
    void setReadOnly(bool ro);
    // Draws every cell of a row in the colour the function gives for that row of
    // the dataset (an invalid colour keeps the grid's own).
    using RowColour = std::function<QColor(const ClientDataSet *ds, int row)>;
    void setRowColour(RowColour colour);

    // Sorting by clicking a column title: ascending first, descending on the next
    // click of the same title, through a client index named field_ASC / field_DESC;
    // the sorted column's title is shown in bold.
    void setTitleSort(bool on) { m_titleSort = on; }
    void sortByColumn(int column);
    bool isTitleBold(int column) const;

    // Gives up the texts its cells refused (they wait in their rows otherwise).
    void giveUpRefusedCells();

    // Lets the user select several rows (Ctrl and Shift with the mouse).
    void setMultiSelect(bool on);
    // The rows selected, in the grid's order (the current row alone when the
    // grid selects one row at a time).
    QList<int> selectedRowNumbers() const;

signals:
    void titleClicked(const QString &field);

protected:
    void hideEvent(QHideEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    friend class CellDelegate;
    // Writes what the cell being edited holds into the dataset (a refused
    // text stays in the cell, marked); with close, the editor closes too.
    void commitOpenEditor(bool close);
    // The dataset's asks for what its controls hold reach the grid while a
    // cell's editor is open; a move over the rows meanwhile costs nothing here.
    void hearFlushes(bool on);
    void followDataSet();
    void scheduleFollow();
    bool m_followPending = false;
    GridModel *m_model;
    DataSource *m_source = nullptr;
    QMetaObject::Connection m_flushHook; // to the dataset shown, while an editor is open
    bool m_titleSort = false;
    bool m_syncing = false;
};

// Puts the grid on the clipboard as text: the titles joined by TAB (when
// PastHeader), then one line per record with the fields' plain texts joined by
// TAB, each line ending in CR LF. The dataset's cursor does not move.
void FullDBGridToClipBoard(DbGrid *DBGrid, bool PastHeader);
// The same text, for callers that need it without the clipboard.
QString gridAsText(const DbGrid *grid, bool withTitles);

// Filters a dataset by the text of an edit: rows where any of the fields,
// upper-cased, contains the upper-cased text; an empty edit shows every row.
void bindFilterEdit(QLineEdit *edit, ClientDataSet *ds, const QStringList &fields);
// Looks for a row with find (a row number, or -1). When none is shown and the
// filter edit holds a text, looks again with the filter cleared, and leaves it
// cleared only when that finds one, so the row can be shown.
int findRowPastFilter(QLineEdit *filterEdit, const std::function<int()> &find);

} // namespace zub
