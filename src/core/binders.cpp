/*
 * Ties standard Qt controls to one field of a data source's dataset. Each binder is made the child
 * of its control, so it is deleted with the control. It follows the source's dataChange and
 * modelReset signals to show the current row's value, and it writes user edits back through
 * setValue. A guard flag on each binder stops a value the binder is itself showing from coming
 * back as a write. When a write is refused with DbError, the error text goes through prompts; the
 * Binder-based controls and the fixed combo then show the stored value again. Line edits and
 * editable fixed combos also write pending text on the dataset's updateRecord signal.
 */
#include "core/binders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/datasource.h"
#include "core/dberror.h"
#include "core/prompts.h"

namespace zub {

namespace {

// Base of the binders: follows the data source and keeps a guard so that a value
// shown by the binder is not written back as an edit.
class Binder : public QObject {
public:
    Binder(QObject *control, DataSource *ds, const QString &field)
        : QObject(control), m_ds(ds), m_field(field)
    {
        connect(ds, &DataSource::dataChange, this, [this](const QString &f) {
            // An empty field name stands for a change of the whole row. Field names compare
            // without case, so a binder on "nome" also follows "NOME".
            if (f.isEmpty() || f.compare(m_field, Qt::CaseInsensitive) == 0)
                refresh();
        });
        // After a reset the cursor may sit on another row or on none, so the control is shown
        // again.
        connect(ds, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    }

    ClientDataSet *dataSet() const { return m_ds ? m_ds->dataSet() : nullptr; }
    // A row counts only when the dataset is open, its cursor is on a record (recNo 0 or more) and
    // the field exists. Every show and write checks this first, so a closed or empty dataset shows
    // blank and takes no edits.
    bool hasRow() const
    {
        ClientDataSet *d = dataSet();
        return d && d->isActive() && d->recNo() >= 0 && d->fieldIndex(m_field) >= 0;
    }
    QVariant current() const { return hasRow() ? dataSet()->value(m_field) : QVariant(); }

    // The write is skipped while the binder is showing a value, because the control's change
    // signals fire from show, and also when there is no row. m_updating is cleared before refresh
    // is called on error; otherwise refresh would return at once and the refused text would stay
    // in the control.
    void write(const QVariant &v)
    {
        if (m_updating || !hasRow())
            return;
        m_updating = true;
        try {
            dataSet()->setValue(m_field, v);
        } catch (const DbError &e) {
            prompts().error(e.text());
            m_updating = false;
            refresh();
            return;
        }
        m_updating = false;
    }

    // Raises the guard around show, so the change signals raised by setText, setChecked or setDate
    // do not reach write.
    void refresh()
    {
        if (m_updating)
            return;
        m_updating = true;
        show();
        m_updating = false;
    }

    // Puts the current row's value into the control. It is called only through refresh, so it
    // always runs under the guard.
    virtual void show() = 0;

protected:
    DataSource *m_ds;
    QString m_field;
    bool m_updating = false;
};

// Typed text is written when the edit is left, and also when the dataset is
// about to post, apply or move, so a value typed just before clicking a store
// button is never lost.
class LineEditBinder : public Binder {
public:
    LineEditBinder(QLineEdit *e, DataSource *ds, const QString &field) : Binder(e, ds, field), m_edit(e)
    {
        // Only typing by the user marks the text dirty, because text set by show arrives under the
        // guard.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_updating)
                m_dirty = true;
        });
        connect(e, &QLineEdit::editingFinished, this, [this] { flush(); });
        // updateRecord fires before the dataset posts, applies or moves, so pending text is
        // written first.
        if (ds->dataSet())
            connect(ds->dataSet(), &ClientDataSet::updateRecord, this, [this] { flush(); });
        refresh();
    }
    // Writes only when the user typed since the last show and the text differs from the field's
    // text form. Example: the field holds 5 and shows "5"; the user types "5" again, which marks
    // it dirty but writes nothing, so the dataset is not put into edit state. m_dirty is cleared
    // before the write, so a refused write followed by refresh leaves the edit clean.
    void flush()
    {
        if (!m_dirty || !hasRow())
            return;
        m_dirty = false;
        if (m_edit->text() != shownText())
            write(m_edit->text());
    }
    // Uses text(), the same form that show puts into the edit, so the comparison in flush matches
    // like with like.
    QString shownText() const
    {
        if (!hasRow())
            return QString();
        return dataSet()->text(m_field);
    }
    void show() override
    {
        m_edit->setText(shownText());
        m_dirty = false;
    }

private:
    QLineEdit *m_edit;
    bool m_dirty = false;
};

class PlainTextBinder : public Binder {
public:
    PlainTextBinder(QPlainTextEdit *e, DataSource *ds, const QString &field) : Binder(e, ds, field), m_edit(e)
    {
        // Writes on every change instead of on leaving the edit. The comparison with the stored
        // text means a change that brings back the stored text writes nothing.
        connect(e, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_updating && hasRow() && m_edit->toPlainText() != dataSet()->text(m_field))
                write(m_edit->toPlainText());
        });
        refresh();
    }
    void show() override { m_edit->setPlainText(hasRow() ? dataSet()->text(m_field) : QString()); }

private:
    QPlainTextEdit *m_edit;
};

class LabelBinder : public Binder {
public:
    LabelBinder(QLabel *l, DataSource *ds, const QString &field) : Binder(l, ds, field), m_label(l) { refresh(); }
    // Shows displayText, the field's display form, not the editable text form.
    void show() override { m_label->setText(hasRow() ? dataSet()->displayText(m_field) : QString()); }

private:
    QLabel *m_label;
};

class CheckBoxBinder : public Binder {
public:
    CheckBoxBinder(QCheckBox *b, DataSource *ds, const QString &field, const QString &on, const QString &off)
        : Binder(b, ds, field), m_box(b), m_on(on), m_off(off)
    {
        // toggled also fires when show calls setChecked, but write returns under the guard then.
        connect(b, &QCheckBox::toggled, this, [this](bool checked) { write(checked ? m_on : m_off); });
        refresh();
    }
    // Any value other than the checked text shows unchecked, null included. The comparison is
    // case-sensitive: with "s"/"n", a stored "S" shows unchecked.
    void show() override { m_box->setChecked(current().toString() == m_on); }

private:
    QCheckBox *m_box;
    QString m_on, m_off;
};

class DateEditBinder : public Binder {
public:
    DateEditBinder(QDateEdit *e, DataSource *ds, const QString &field) : Binder(e, ds, field), m_edit(e)
    {
        connect(e, &QDateEdit::dateChanged, this, [this](const QDate &d) {
            // The minimum date stands for an empty value. Picking it stores null, which matches
            // how show displays a null or invalid value.
            write(d == m_edit->minimumDate() ? QVariant() : QVariant(d));
        });
        refresh();
    }
    void show() override
    {
        const QVariant v = current();
        // A datetime value is cut to its date part before it is shown.
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        m_edit->setDate(d.isValid() ? d : m_edit->minimumDate());
    }

private:
    QDateEdit *m_edit;
};

// Keys of a lookup match as numbers when both read as numbers (a bank number 1
// stored in a number column finds the bank written '001'), else as texts.
bool sameKey(const QVariant &a, const QVariant &b)
{
    // Example: " 001" and 1 both read as 1.0 and match. "A1" and "a1" do not read as numbers, so
    // they compare as texts and differ.
    bool okA = false, okB = false;
    const double x = a.toString().trimmed().toDouble(&okA);
    const double y = b.toString().trimmed().toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

// The lookup box fills itself from the list dataset and follows either the bound
// field (with a data source) or the list's cursor (as a chooser).
class LookupBinder : public QObject {
public:
    LookupBinder(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list, const QString &keyField,
                 const QString &listField)
        : QObject(box), m_box(box), m_ds(ds), m_field(field), m_list(list), m_key(keyField), m_text(listField)
    {
        // The box is refilled whenever the list's rows are reset or the list opens, so its entries
        // always mirror the list.
        connect(list, &ClientDataSet::rowsReset, this, [this] { fill(); });
        connect(list, &ClientDataSet::afterOpen, this, [this] { fill(); });
        if (m_ds) {
            connect(m_ds, &DataSource::dataChange, this, [this](const QString &f) {
                if (f.isEmpty() || f.compare(m_field, Qt::CaseInsensitive) == 0)
                    show();
            });
            connect(m_ds, &QAbstractItemModel::modelReset, this, [this] { show(); });
        } else {
            // As a chooser, the box follows afterScroll, so moving the list's cursor by other
            // means moves the selection too.
            connect(list, &ClientDataSet::afterScroll, this, [this] { show(); });
        }
        // activated fires only on a user's choice, not on setCurrentIndex, so fill and show never
        // store a value.
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { picked(i); });
        fill();
    }

    // Item i holds row i of the list: its text from listField, and its key from keyField as item
    // data. The chooser branches of show and picked rely on this index-to-row match. m_filling
    // keeps show and picked out while the items are rebuilt; show then selects the current entry
    // once.
    void fill()
    {
        if (m_filling)
            return;
        m_filling = true;
        m_box->clear();
        if (m_list->isActive()) {
            for (int r = 0; r < m_list->recordCount(); ++r)
                m_box->addItem(m_list->textAt(r, m_text), m_list->valueAt(r, m_key));
        }
        m_filling = false;
        show();
    }

    void show()
    {
        if (m_filling)
            return;
        m_filling = true;
        if (m_ds) {
            ClientDataSet *d = m_ds->dataSet();
            const QVariant v = d && d->isActive() && d->recNo() >= 0 ? d->value(m_field) : QVariant();
            int idx = -1;
            // Selects the first item whose key matches the field by sameKey. A null field or no
            // match leaves no entry selected (index -1).
            for (int i = 0; i < m_box->count() && !v.isNull(); ++i)
                if (sameKey(m_box->itemData(i), v)) {
                    idx = i;
                    break;
                }
            m_box->setCurrentIndex(idx);
        } else {
            // The list's recNo serves directly as the box index, which holds because fill added
            // one item for each row, in order.
            m_box->setCurrentIndex(m_list->isActive() ? m_list->recNo() : -1);
        }
        m_filling = false;
    }

    // Stores the key of item i in the bound field, or moves the list to row i. A refused value is
    // only reported: nothing here redraws the box.
    void picked(int i)
    {
        if (m_filling || i < 0)
            return;
        if (m_ds) {
            ClientDataSet *d = m_ds->dataSet();
            if (!d || !d->isActive() || d->recNo() < 0)
                return;
            try {
                d->setValue(m_field, m_box->itemData(i));
            } catch (const DbError &e) {
                prompts().error(e.text());
            }
        } else if (m_list->isActive() && i < m_list->recordCount()) {
            m_list->moveTo(i);
        }
    }

private:
    QComboBox *m_box;
    DataSource *m_ds;
    QString m_field;
    ClientDataSet *m_list;
    QString m_key, m_text;
    bool m_filling = false;
};

// A combo box of fixed texts on a text field: it shows the stored text and
// stores the text picked (or typed, in an editable box).
class FixedComboBinder : public QObject {
public:
    FixedComboBinder(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
        : QObject(box), m_box(box), m_ds(ds), m_field(field)
    {
        if (!items.isEmpty()) {
            m_box->clear();
            m_box->addItems(items);
        }
        // NoInsert keeps typed text out of the item list, so the list stays the fixed texts and
        // typed text reaches only the field.
        m_box->setInsertPolicy(QComboBox::NoInsert);
        connect(ds, &DataSource::dataChange, this, [this](const QString &f) {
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
                // Only an editable box can hold text that is not yet stored; a non-editable box
                // stores on activated.
                if (m_box->isEditable())
                    write(m_box->currentText());
            });
        show();
    }

private:
    bool hasRow() const
    {
        const ClientDataSet *d = m_ds->dataSet();
        return d && d->isActive() && d->recNo() >= 0;
    }

    QString stored() const { return hasRow() ? m_ds->dataSet()->text(m_field) : QString(); }

    void show()
    {
        if (m_busy)
            return;
        m_busy = true;
        const QString text = stored();
        // findText matches the exact text, case-sensitive. Example: a stored "Outro" that is not
        // in the list gives index -1; a non-editable box then shows "Outro" as its placeholder.
        const int idx = hasRow() ? m_box->findText(text) : -1;
        m_box->setCurrentIndex(idx);
        // A stored value that is not in the list is never hidden: an editable box
        // shows it as its text, another box as its placeholder.
        if (m_box->isEditable())
            m_box->setEditText(text);
        else
            m_box->setPlaceholderText(idx < 0 ? text : QString());
        m_busy = false;
    }

    // Skips the write when the text equals the stored one, so leaving the box untouched does not
    // put the dataset into edit state. After the write, or a refused one, show redraws from the
    // stored value.
    void write(const QString &text)
    {
        if (m_busy || !hasRow() || text == stored())
            return;
        m_busy = true;
        try {
            m_ds->dataSet()->setValue(m_field, text);
        } catch (const DbError &e) {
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

// Each binder is a child of its control, so the caller does not delete the returned object.
QObject *bindFixedCombo(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
{
    return new FixedComboBinder(box, ds, field, items);
}

QObject *bindLineEdit(QLineEdit *edit, DataSource *ds, const QString &field)
{
    return new LineEditBinder(edit, ds, field);
}
QObject *bindPlainText(QPlainTextEdit *edit, DataSource *ds, const QString &field)
{
    return new PlainTextBinder(edit, ds, field);
}
QObject *bindLabel(QLabel *label, DataSource *ds, const QString &field) { return new LabelBinder(label, ds, field); }
QObject *bindCheckBox(QCheckBox *box, DataSource *ds, const QString &field, const QString &checkedValue,
                      const QString &uncheckedValue)
{
    return new CheckBoxBinder(box, ds, field, checkedValue, uncheckedValue);
}
QObject *bindDateEdit(QDateEdit *edit, DataSource *ds, const QString &field)
{
    return new DateEditBinder(edit, ds, field);
}
QObject *bindLookupCombo(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list,
                         const QString &keyField, const QString &listField)
{
    return new LookupBinder(box, ds, field, list, keyField, listField);
}

} // namespace zub
