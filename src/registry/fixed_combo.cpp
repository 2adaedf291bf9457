/*
 * Binds a combo box with a fixed list of texts to one field of a data source, through a binder
 * object that lives as long as the box. The binder redraws the box from the stored value when the
 * source reports a change of that field or of the whole record, or when the model resets. It
 * writes the text back when the user picks an item, when an editable box is left, and when the
 * dataset raises updateRecord. One busy flag keeps a redraw from writing and a write from
 * redrawing halfway through.
 */
#include "registry/fixed_combo.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/datasource.h"
#include "core/dberror.h"
#include "core/prompts.h"

namespace zub {

namespace {

class FixedComboBinder : public QObject {
public:
    FixedComboBinder(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
        : QObject(box), m_box(box), m_ds(ds), m_field(field)
    {
        m_box->clear();
        m_box->addItems(items);
        m_box->setInsertPolicy(QComboBox::NoInsert);
        connect(ds, &DataSource::dataChange, this, [this](const QString &f) {
            // An empty field name stands for a change of the whole record, such as a move to
            // another row.
            if (f.isEmpty() || f.compare(m_field, Qt::CaseInsensitive) == 0)
                show();
        });
        connect(ds, &QAbstractItemModel::modelReset, this, [this] { show(); });
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
            if (i >= 0)
                write(m_box->itemText(i));
        });
        // A text typed into an editable box is stored when the box is left, or
        // when the dataset is about to post, apply or move.
        if (m_box->lineEdit())
            connect(m_box->lineEdit(), &QLineEdit::editingFinished, this, [this] { write(m_box->currentText()); });
        if (ds->dataSet())
            connect(ds->dataSet(), &ClientDataSet::updateRecord, this, [this] {
                if (m_box->isEditable())
                    write(m_box->currentText());
            });
        show();
    }

private:
    bool hasRow() const
    {
        const ClientDataSet *d = m_ds->dataSet();
        // There is a current row only when the dataset is open and recNo is 0 or more.
        return d && d->isActive() && d->recNo() >= 0;
    }

    QString stored() const { return hasRow() ? m_ds->dataSet()->text(m_field) : QString(); }

    void show()
    {
        if (m_busy)
            return;
        m_busy = true;
        const QString text = stored();
        // findText gives -1 for a value that is not in the list, and then no item is selected.
        m_box->setCurrentIndex(hasRow() ? m_box->findText(text) : -1);
        // An editable box also shows a stored value that is not in its list.
        if (m_box->isEditable())
            m_box->setEditText(text);
        m_busy = false;
    }

    void write(const QString &text)
    {
        // Writing back the text already stored would only put the dataset into edit for nothing.
        if (m_busy || !hasRow() || text == stored())
            return;
        m_busy = true;
        try {
            m_ds->dataSet()->setValue(m_field, text);
        } catch (const DbError &e) {
            // A refused value is reported, and the redraw below then shows what the field really
            // holds.
            prompts().error(e.text());
        }
        m_busy = false;
        show();
    }

    QComboBox *m_box;
    DataSource *m_ds;
    QString m_field;
    bool m_busy = false;
};

} // namespace

// The caller may ignore the returned binder, because the box owns it.
QObject *bindFixedCombo(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
{
    return new FixedComboBinder(box, ds, field, items);
}

} // namespace zub
