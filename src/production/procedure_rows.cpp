/*
 * Builds a form's grid of procedure rows and keeps their state. The constructor lays out grid rows
 * 1 to count, each with a combo box, a quantity edit starting at "0" and one label per Layout
 * column. bind then ties row n to list n-1 and source n-1, making its chooser and binding its
 * field labels. Every row signal carries its 1-based row number. Figure labels are found by column
 * prefix. setFigure writes the kept text and the label together, so figure() returns the last text
 * set, or the column's initial text.
 */
#include "production/procedure_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "core/data/dataset.h"
#include "core/kit/listchooser.h"

namespace zub {

ProcedureRows::ProcedureRows(const Layout &layout, QGridLayout *grid, QWidget *parent)
    : QObject(parent), m_layout(layout)
{
    // Every row is allocated before any is filled and the vector never grows again, so Row
    // references from row() and rows() stay valid.
    m_rows.resize(size_t(layout.count));
    for (int n = 1; n <= layout.count; ++n) {
        Row &r = m_rows[size_t(n - 1)];
        r.n = n;
        r.box = new QComboBox(parent);
        r.box->setObjectName(QStringLiteral("DBCB_PROC%1").arg(n));
        r.box->setMinimumWidth(320);
        grid->addWidget(r.box, n, layout.boxColumn);

        r.quantity = new QLineEdit(QStringLiteral("0"), parent);
        r.quantity->setObjectName(QStringLiteral("quant_proc%1").arg(n));
        r.quantity->setFixedWidth(50);
        r.quantity->setAlignment(Qt::AlignRight);
        grid->addWidget(r.quantity, n, layout.quantityColumn);

        // labels and figures are appended in Layout::labels order, so index c in both is column c,
        // which columnIndex relies on.
        for (const LabelColumn &c : layout.labels) {
            auto *l = new QLabel(QString::fromLatin1(c.initial), parent);
            l->setObjectName(QString::fromLatin1(c.prefix) + QString::number(n));
            l->setFixedWidth(c.width);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
            r.labels << l;
            r.figures << QString::fromLatin1(c.initial);
            grid->addWidget(l, n, c.column);
        }
        // n is captured by value, so each lambda reports its own row: typing in the third row's
        // edit emits quantityChanged(3).
        connect(r.quantity, &QLineEdit::textChanged, this, [this, n] { emit quantityChanged(n); });
        connect(r.quantity, &QLineEdit::editingFinished, this, [this, n] { emit quantityLeft(n); });
    }
}

// lists and sources are read at n-1 with no bounds check, so each must hold at least count
// entries.
void ProcedureRows::bind(const std::vector<ClientDataSet *> &lists, const std::vector<DataSource *> &sources,
                         const ChooserBinder &makeChooser, const LabelBinder &bindLabel)
{
    for (Row &r : m_rows) {
        const size_t i = size_t(r.n - 1);
        r.list = lists[i];
        r.chooser = makeChooser(r.box, r.list);
        const int n = r.n;
        connect(r.chooser, &ListChooser::chosen, this, [this, n] { emit procedureChosen(n); });
        for (int c = 0; c < m_layout.labels.size(); ++c)
            if (const char *field = m_layout.labels[c].field)
                bindLabel(r.labels[c], sources[i], QString::fromLatin1(field));
    }
}

// Prefixes are compared by content, not by pointer. An unknown prefix asserts in debug builds and
// gives -1.
int ProcedureRows::columnIndex(const char *prefix) const
{
    for (int c = 0; c < m_layout.labels.size(); ++c)
        if (std::strcmp(m_layout.labels[c].prefix, prefix) == 0)
            return c;
    Q_ASSERT_X(false, "ProcedureRows", prefix);
    return -1;
}

// QList::value turns a -1 index into a null label rather than an out-of-range read.
QLabel *ProcedureRows::label(const Row &r, const char *prefix) const { return r.labels.value(columnIndex(prefix)); }

void ProcedureRows::setFigure(Row &r, const char *prefix, const QString &text)
{
    const int c = columnIndex(prefix);
    r.figures[c] = text;
    r.labels[c]->setText(text);
}

// For a column that shows a list field, this stays the initial text, because only setFigure
// changes figures.
QString ProcedureRows::figure(const Row &r, const char *prefix) const { return r.figures.value(columnIndex(prefix)); }

} // namespace zub
