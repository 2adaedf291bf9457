#pragma once
// ProcedureRows: a form's rows of procedures, made from one row definition:
// per row a box that chooses a procedure of the row's own list, a quantity
// edit and labels (some show a field of the chosen procedure, some a figure
// the form computes). The rows keep their figures themselves, so the form
// reads them from here, never back from its labels.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace zub {

class ClientDataSet;
class DataSource;
class ListChooser;
struct FieldDef;

class ProcedureRows : public QObject {
    Q_OBJECT
public:
    // One label column of the rows: the object name's prefix (the row number
    // follows), the list's field it shows (nullptr: a figure the form sets) and
    // its first text, its column in the grid and its width.
    struct LabelColumn {
        const char *prefix;
        const char *field;
        const char *initial;
        int column;
        int width;
    };
    struct Layout {
        int count;
        int boxColumn;
        int quantityColumn;
        QList<LabelColumn> labels;
    };

    struct Row {
        int n = 0;
        QComboBox *box = nullptr;
        QLineEdit *quantity = nullptr;
        QList<QLabel *> labels; // in the order of Layout::labels
        ListChooser *chooser = nullptr;
        ClientDataSet *list = nullptr;
        QStringList figures;    // the texts of the figure labels, by the form
    };

    // Makes the rows' controls in grid (rows 1 to count), as children of parent.
    ProcedureRows(const Layout &layout, QGridLayout *grid, QWidget *parent);

    // Binds row n (1-based) to its list: makeChooser binds the box (the screen
    // owns the binding), bindLabel each label that shows a field.
    using ChooserBinder = std::function<ListChooser *(QComboBox *, ClientDataSet *)>;
    using LabelBinder = std::function<void(QLabel *, DataSource *, const QString &)>;
    void bind(const std::vector<ClientDataSet *> &lists, const std::vector<DataSource *> &sources,
              const ChooserBinder &makeChooser, const LabelBinder &bindLabel);

    int count() const { return int(m_rows.size()); }
    Row &row(int n) { return m_rows[size_t(n - 1)]; }
    const Row &row(int n) const { return m_rows[size_t(n - 1)]; }
    std::vector<Row> &rows() { return m_rows; }
    const std::vector<Row> &rows() const { return m_rows; }

    // A label of a row by its column's prefix.
    QLabel *label(const Row &r, const char *prefix) const;
    // Sets a figure label of a row and keeps its text.
    void setFigure(Row &r, const char *prefix, const QString &text);
    QString figure(const Row &r, const char *prefix) const;

signals:
    void quantityChanged(int n);
    void quantityLeft(int n);
    void procedureChosen(int n);

private:
    int columnIndex(const char *prefix) const;

    Layout m_layout;
    std::vector<Row> m_rows;
};

} // namespace zub
