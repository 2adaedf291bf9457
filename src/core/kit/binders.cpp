/*
 * Ties Qt controls to dataset fields. Each FieldBinder has its control as its QObject parent,
 * refreshes on the data source's dataChange and modelReset signals, and writes typed text back
 * through writeTyped, which checks the text with checkTyped before setValue. A refusal is kept in
 * three places at once: in the binder's m_refusal together with its row's bookmark, as properties
 * and a tinted palette on the control, and in the dataset's refused-input map keyed by binder,
 * which keepsRefusedText reads. m_updating stops the change signals that show() fires from being
 * written back. LookupBinder is a separate QObject that fills a combo from a list dataset and
 * stores the key of the row picked.
 */
#include "core/kit/binders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

#include "core/data/datasource.h"
#include "core/data/dberror.h"
#include "core/data/fieldinput.h"
#include "core/kit/listchooser.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"

namespace zub {

namespace {
// Dynamic properties on the control: whether it is marked, the palette it had before, and the
// message. Keeping them on the widget lets markRefused work on controls that no binder owns.
const char *kRefusedProperty = "refused";
const char *kPaletteProperty = "refusedSavedPalette";
const char *kMessageProperty = "refusedMessage";
} // namespace

QString buddyCaption(const QWidget *control)
{
    if (!control)
        return QString();
    // Every label of the control's window is searched, not only its siblings; the first one naming
    // the control with a non-empty cleaned text wins.
    const QWidget *top = control->window();
    for (const QLabel *l : top->findChildren<QLabel *>()) {
        if (l->buddy() != control)
            continue;
        const QString t = cleanCaption(l->text());
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

QString controlCaption(const QWidget *control, const QString &fallback)
{
    const QString c = buddyCaption(control);
    return c.isEmpty() ? fallback : c;
}

void markRefused(QWidget *control, const QString &message)
{
    if (!control)
        return;
    const bool refused = !message.isEmpty();
    control->setProperty(kMessageProperty, message);
    // When the marked state does not change, only the message and the tool tip are updated.
    // Because of this, a second refusal never saves the tinted palette over the original one.
    if (refused == control->property(kRefusedProperty).toBool()) {
        control->setToolTip(message);
        return;
    }
    control->setProperty(kRefusedProperty, refused);
    control->setToolTip(message);
    if (refused) {
        // The palette is saved before tinting, so clearing the mark restores whatever the control
        // had before.
        control->setProperty(kPaletteProperty, QVariant::fromValue(control->palette()));
        QPalette p = control->palette();
        p.setColor(QPalette::Base, QColor(255, 214, 214));
        control->setPalette(p);
    } else {
        control->setPalette(control->property(kPaletteProperty).value<QPalette>());
    }
}

bool isMarkedRefused(const QWidget *control) { return control && control->property(kRefusedProperty).toBool(); }

bool keepsRefusedText(ClientDataSet *ds)
{
    // A dataset with its own leave check asks its own question, so false lets that check decide.
    if (!ds || !ds->isActive() || ds->hasLeaveCheck())
        return false;
    // What a control holds as typed is written first, as the move would.
    ds->flushControls();
    QStringList refused;
    QWidget *control = nullptr;
    // Only entries whose source is a FieldBinder count. The control of the first such binder gets
    // the focus when the text is kept.
    for (auto it = ds->refusedInputsBySource().cbegin(); it != ds->refusedInputsBySource().cend(); ++it) {
        const auto *binder = qobject_cast<const FieldBinder *>(it.key());
        if (!binder)
            continue;
        refused << it.value();
        if (!control)
            control = binder->control();
    }
    if (refused.isEmpty())
        return false;
    // Sorted so that the messages appear in the same order whatever the map's order.
    refused.sort();
    // Yes means discard: false lets the move happen, and the next row's refresh clears the marks.
    // Any other answer keeps the text and focuses the control.
    if (prompts().confirmLoss(QStringLiteral("O que foi digitado nesta linha não foi aceito e não foi gravado:\n") +
                              refused.join(u'\n') +
                              QStringLiteral("\nDeseja descartar o que foi digitado e passar para a outra linha ?")) ==
        mrYes)
        return false;
    if (control)
        control->setFocus();
    return true;
}

QString refusalOf(const QWidget *control)
{
    return isMarkedRefused(control) ? control->property(kMessageProperty).toString() : QString();
}

bool markInput(QWidget *control, const TypedInput &in, bool announce)
{
    const QString message = in.ok ? QString() : in.problem;
    // The new message is compared with the one already on the control, so the same refusal is not
    // announced twice in a row. An accepted value gives an empty message, which clears the mark.
    const bool again = message == refusalOf(control);
    markRefused(control, message);
    if (announce && !in.ok && !again)
        prompts().error(message);
    return in.ok;
}

bool markTypedInput(QWidget *control, const TypedInput &in, bool announce)
{
    // The refusal last said for the control, kept on it.
    static const char *const kSaid = "zubRefusalSaid";
    // kSaid is separate from the mark: marking at each key (announce false) never sets it, so
    // leaving the edit still says the message once. An accepted value resets it.
    markRefused(control, in.ok ? QString() : in.problem);
    if (in.ok) {
        control->setProperty(kSaid, QVariant());
        return true;
    }
    if (announce && control->property(kSaid).toString() != in.problem) {
        control->setProperty(kSaid, in.problem);
        prompts().error(in.problem);
    }
    return false;
}

bool acceptTypedText(QLineEdit *edit, const FieldDef &field)
{
    // Asked by a click: a refusal is said each time, even when it was said before.
    const TypedInput in = checkTyped(field, edit->text(), buddyCaption(edit));
    markInput(edit, in, false);
    if (!in.ok)
        prompts().error(in.problem);
    return in.ok;
}

// ---------------------------------------------------------------- base

FieldBinder::FieldBinder(QWidget *control, DataSource *ds, const QString &field)
    : QObject(control), m_control(control), m_ds(ds), m_field(field)
{
    // An empty field name means every field changed; names are compared case-insensitively.
    connect(ds, &DataSource::dataChange, this, [this](const QString &f) {
        if (f.isEmpty() || f.compare(m_field, Qt::CaseInsensitive) == 0)
            refresh();
    });
    connect(ds, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    // Only a dataset present at construction is followed for state changes.
    if (ClientDataSet *d = ds->dataSet())
        connect(d, &ClientDataSet::stateChanged, this, [this] { followState(); });
}

FieldBinder::~FieldBinder()
{
    // Removes this binder's entry from the dataset, so a destroyed control no longer holds a
    // refusal there.
    if (ClientDataSet *d = dataSet())
        d->setRefusedInput(this, QString());
}

ClientDataSet *FieldBinder::dataSet() const { return m_ds ? m_ds->dataSet() : nullptr; }

QString FieldBinder::caption() const
{
    // The name is looked up in order: the screen's label, then the field's label, then the raw
    // field name.
    const QString fromLabel = buddyCaption(m_control);
    if (!fromLabel.isEmpty())
        return fromLabel;
    const ClientDataSet *d = dataSet();
    const FieldDef *f = d ? d->fieldDef(m_field) : nullptr;
    return f && !f->label.isEmpty() ? f->label : m_field;
}

TypedInput FieldBinder::checkInput(const QString &typed) const
{
    // Dereferences the dataset and the field definition without a check; every caller in this file
    // gets here only after hasRow(). A copy is used so the control's narrower limit applies only
    // here. With a field size of 60 and setMaxChars(40), 41 characters are refused; a size of 0
    // takes the control's limit.
    FieldDef f = *dataSet()->fieldDef(m_field);
    if (m_maxChars > 0 && (f.size == 0 || m_maxChars < f.size))
        f.size = m_maxChars;
    return checkTyped(f, typed, caption());
}

bool FieldBinder::hasRow() const
{
    ClientDataSet *d = dataSet();
    // A row exists only on an active dataset positioned on a record (recNo not negative) that has
    // this field.
    return d && d->isActive() && d->recNo() >= 0 && d->fieldIndex(m_field) >= 0;
}

QVariant FieldBinder::current() const { return hasRow() ? dataSet()->value(m_field) : QVariant(); }

void FieldBinder::setRefused(const QString &message, bool announce)
{
    // again keeps the same message from opening a second error box. The bookmark, 0 when there is
    // no row, is what refresh compares to keep the typed text.
    const bool again = message == m_refusal;
    m_refusal = message;
    m_refusedRow = hasRow() ? dataSet()->bookmark() : 0;
    markRefused(m_control, message);
    if (ClientDataSet *d = dataSet())
        d->setRefusedInput(this, message);
    if (announce && !again)
        prompts().error(message);
}

void FieldBinder::clearRefused()
{
    // Nothing to undo when not refused, so the control's palette and the dataset are left
    // untouched.
    if (m_refusal.isEmpty())
        return;
    m_refusal.clear();
    markRefused(m_control, QString());
    if (ClientDataSet *d = dataSet())
        d->setRefusedInput(this, QString());
}

namespace {
// A value chosen in a control on a row that takes none: the control shows the
// row again and the user is told to edit it first.
void refuseOnBrowsedRow(const ClientDataSet *d)
{
    // An empty notEditingText means no message. The callers restore the control before calling.
    if (!d->notEditingText().isEmpty())
        prompts().message(d->notEditingText());
}
} // namespace

void FieldBinder::followState()
{
    ClientDataSet *d = dataSet();
    // On an auto-editing dataset nothing is done, and the controls keep the writability they
    // already have.
    if (!d || d->autoEdit() || !m_control)
        return;
    // What a browsed row showed (figures worked out but not taken) gives way
    // to the row itself when it is edited, and the edits open or close.
    setWritable(d->canModifyCurrent());
    refresh();
}

bool FieldBinder::write(const QVariant &v, const QString &typed, bool announce)
{
    // True here means only that nothing was refused. m_updating also blocks writes caused by
    // show() filling the control.
    if (m_updating || !hasRow())
        return true;
    // On a browsed row the choice is undone by refresh and counts as not refused, so no mark
    // appears.
    if (!dataSet()->canModifyCurrent()) {
        refresh();
        if (announce)
            refuseOnBrowsedRow(dataSet());
        return true;
    }
    m_updating = true;
    try {
        dataSet()->setValue(m_field, v);
    } catch (const DbError &e) {
        m_updating = false;
        // A DbError here is the dataset refusing an already checked value. With typed text the
        // message quotes that text; without it (check box, date edit) the server's own text is
        // used. m_updating is reset on both paths.
        setRefused(typed.isNull() ? e.text() : invalidValueMessage(caption(), typed), announce);
        return false;
    }
    m_updating = false;
    clearRefused();
    return true;
}

FieldBinder::Typed FieldBinder::writeTyped(const QString &typed, bool announce)
{
    // Comparing with the field's text first makes an unchanged flush a no-op that still clears an
    // earlier refusal, for example when the user types the stored value back.
    if (typed == dataSet()->text(m_field)) {
        clearRefused();
        return Typed::Same;
    }
    const TypedInput in = checkInput(typed);
    if (!in.ok) {
        setRefused(in.problem, announce);
        return Typed::Refused;
    }
    // write also returns true on a browsed row, so Written then means only that nothing was
    // refused.
    return write(in.value, typed, announce) ? Typed::Written : Typed::Refused;
}

void FieldBinder::refresh()
{
    if (m_updating || !m_control)
        return;
    // A refused value stays as typed while its row is the current one.
    if (isRefused()) {
        // For example, a refused "12,3x" typed on bookmark 7 survives dataChange while row 7 is
        // current, and is dropped once bookmark 8 is shown.
        if (hasRow() && dataSet()->bookmark() == m_refusedRow)
            return;
        clearRefused();
    }
    // show() fills the control; the change signals it fires see m_updating and are not written
    // back.
    m_updating = true;
    show();
    m_updating = false;
}

// ---------------------------------------------------------------- controls

namespace {

// Typed text is written when the edit is left, and also when the dataset is
// about to post, store or move.
class LineEditBinder : public FieldBinder {
public:
    LineEditBinder(QLineEdit *e, DataSource *ds, const QString &field) : FieldBinder(e, ds, field), m_edit(e)
    {
        // Only the user's edits make the text dirty, since show() runs with m_updating set.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_updating)
                m_dirty = true;
        });
        connect(e, &QLineEdit::editingFinished, this, [this] { flush(true); });
        if (ds->dataSet())
            connect(ds->dataSet(), &ClientDataSet::updateRecord, this, [this] { flush(false); });
        refresh();
        followState();
    }
    void setWritable(bool writable) override { m_edit->setReadOnly(!writable); }
    bool flush(bool announce) override
    {
        // The number shown through the mask is the number stored.
        if (m_dirty && hasRow() && m_edit && !shownMask().isEmpty() && m_edit->text() == shownText()) {
            m_dirty = false;
            clearRefused();
        }
        // When nothing is pending, or there is no row, the result only says whether a refusal is
        // still held.
        if (!m_dirty || !hasRow() || !m_edit)
            return !isRefused();
        // A refused text stays to be checked again at the next flush.
        m_dirty = writeTyped(m_edit->text(), announce) == Typed::Refused;
        return !m_dirty;
    }
    QString shownText() const
    {
        if (!hasRow())
            return QString();
        const QVariant v = dataSet()->value(m_field);
        // A null value falls through to the field's text, not to a formatted zero.
        if (const QString mask = shownMask(); !mask.isEmpty() && !v.isNull())
            return formatMask(v.toDouble(), mask);
        return dataSet()->text(m_field);
    }
    // The mask the edit shows its number through: the one given, else, in an
    // edit nobody types into, an amount of money's.
    QString shownMask() const
    {
        if (!m_showMask.isEmpty())
            return m_showMask;
        const FieldDef *f = dataSet() ? dataSet()->fieldDef(m_field) : nullptr;
        // The money fallback applies only while the edit is read-only, so a writable edit shows
        // the plain text to type over.
        return f && f->money && m_edit && m_edit->isReadOnly() ? f->displayFormat : QString();
    }
    void show() override
    {
        m_edit->setText(shownText());
        m_dirty = false;
    }

private:
    QPointer<QLineEdit> m_edit;
    bool m_dirty = false;
};

class PlainTextBinder : public FieldBinder {
public:
    PlainTextBinder(QPlainTextEdit *e, DataSource *ds, const QString &field) : FieldBinder(e, ds, field), m_edit(e)
    {
        // Each change is written at once without an error box; a refused text stays marked until a
        // later change passes.
        connect(e, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_updating)
                flush(false);
        });
        refresh();
        followState();
    }
    void setWritable(bool writable) override { m_edit->setReadOnly(!writable); }
    bool flush(bool announce) override
    {
        if (!hasRow() || !m_edit)
            return !isRefused();
        return writeTyped(m_edit->toPlainText(), announce) != Typed::Refused;
    }
    void show() override { m_edit->setPlainText(hasRow() ? dataSet()->text(m_field) : QString()); }

private:
    QPointer<QPlainTextEdit> m_edit;
};

class LabelBinder : public FieldBinder {
public:
    LabelBinder(QLabel *l, DataSource *ds, const QString &field) : FieldBinder(l, ds, field), m_label(l) { refresh(); }
    // displayText gives the field's formatted form; a label never writes.
    void show() override { m_label->setText(hasRow() ? dataSet()->displayText(m_field) : QString()); }

private:
    QPointer<QLabel> m_label;
};

class CheckBoxBinder : public FieldBinder {
public:
    CheckBoxBinder(QCheckBox *b, DataSource *ds, const QString &field, const QString &on, const QString &off)
        : FieldBinder(b, ds, field), m_box(b), m_on(on), m_off(off)
    {
        // setChecked in show() also fires toggled, which write ignores while m_updating is set. On
        // a browsed row, write restores the box through refresh.
        connect(b, &QCheckBox::toggled, this, [this](bool checked) { write(checked ? m_on : m_off, QString(), true); });
        refresh();
    }
    void show() override { m_box->setChecked(current().toString() == m_on); }

private:
    QPointer<QCheckBox> m_box;
    QString m_on, m_off;
};

class DateEditBinder : public FieldBinder {
public:
    DateEditBinder(QDateEdit *e, DataSource *ds, const QString &field) : FieldBinder(e, ds, field), m_edit(e)
    {
        connect(e, &QDateEdit::dateChanged, this, [this](const QDate &d) {
            // The minimum date stands for an empty value, so choosing it stores null, and show()
            // maps a null or invalid date back to it.
            write(d == m_edit->minimumDate() ? QVariant() : QVariant(d), QString(), true);
        });
        refresh();
    }
    void show() override
    {
        const QVariant v = current();
        // A QDateTime value is reduced to its date; any other type goes through toDate.
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        m_edit->setDate(d.isValid() ? d : m_edit->minimumDate());
    }

private:
    QPointer<QDateEdit> m_edit;
};

// A combo box of fixed texts on a text field: it shows the stored text and
// stores the text picked (or typed, in an editable box).
class FixedComboBinder : public FieldBinder {
public:
    FixedComboBinder(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
        : FieldBinder(box, ds, field), m_box(box)
    {
        if (!items.isEmpty()) {
            m_box->clear();
            m_box->addItems(items);
        }
        // NoInsert keeps typed texts out of the item list; they are stored in the field instead.
        m_box->setInsertPolicy(QComboBox::NoInsert);
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
            if (i >= 0)
                store(m_box->itemText(i), true);
        });
        // A text typed into an editable box is stored when the box is left, or
        // when the dataset is about to post, store or move.
        if (m_box->lineEdit())
            connect(m_box->lineEdit(), &QLineEdit::editingFinished, this, [this] { flush(true); });
        if (ds->dataSet())
            connect(ds->dataSet(), &ClientDataSet::updateRecord, this, [this] { flush(false); });
        refresh();
        followState();
    }
    void setWritable(bool writable) override
    {
        if (m_box->lineEdit())
            m_box->lineEdit()->setReadOnly(!writable);
    }
    bool flush(bool announce) override
    {
        // A box that cannot be typed into stores only when an item is activated, so nothing is
        // pending here.
        if (!m_box || !m_box->isEditable())
            return true;
        return store(m_box->currentText(), announce);
    }

private:
    QString stored() const { return hasRow() ? dataSet()->text(m_field) : QString(); }

    bool store(const QString &text, bool announce)
    {
        if (m_updating || !hasRow())
            return !isRefused();
        const Typed result = writeTyped(text, announce);
        // After a write the box is shown again from what the dataset now holds.
        if (result == Typed::Written)
            refresh();
        return result != Typed::Refused;
    }

    void show() override
    {
        const QString text = stored();
        // findText gives -1 for a value outside the list, clearing the selection; the lines below
        // keep the value visible.
        const int idx = hasRow() ? m_box->findText(text) : -1;
        m_box->setCurrentIndex(idx);
        // A stored value that is not in the list is never hidden: an editable box
        // shows it as its text, another box as its placeholder.
        if (m_box->isEditable())
            m_box->setEditText(text);
        else
            m_box->setPlaceholderText(idx < 0 ? text : QString());
    }

    QPointer<QComboBox> m_box;
};

// The lookup box fills itself from the list dataset and follows the bound field.
class LookupBinder : public QObject {
public:
    LookupBinder(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list, const QString &keyField,
                 const QString &listField)
        : QObject(box), m_box(box), m_ds(ds), m_field(field), m_list(list), m_key(keyField), m_text(listField)
    {
        // Every change of the list's rows (an open included) ends in rowsReset.
        connect(list, &ClientDataSet::rowsReset, this, [this] { fill(); });
        // A listed row changed in place (a name being corrected) shows its new text.
        connect(list, &ClientDataSet::rowChanged, this, [this](int row) {
            // Bounds are checked against both the box and the list, since their sizes can differ
            // until the next rowsReset refills the box.
            if (m_box && row >= 0 && row < m_box->count() && row < m_list->recordCount()) {
                m_box->setItemText(row, m_list->textAt(row, m_text));
                m_box->setItemData(row, m_list->valueAt(row, m_key));
            }
        });
        connect(m_ds, &DataSource::dataChange, this, [this](const QString &f) {
            if (f.isEmpty() || f.compare(m_field, Qt::CaseInsensitive) == 0)
                show();
        });
        connect(m_ds, &QAbstractItemModel::modelReset, this, [this] { show(); });
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { picked(i); });
        fill();
    }

    void fill()
    {
        // m_filling guards against reentry: the clear and setCurrentIndex calls inside fill and
        // show start no nested fill or show, and picked ignores activations while it is set.
        if (m_filling || !m_box)
            return;
        m_filling = true;
        m_box->clear();
        if (m_list->isActive()) {
            // The entries go into the box's own model at once: added one by
            // one, each would be announced to the box and its list on its own.
            auto *model = qobject_cast<QStandardItemModel *>(m_box->model());
            // A box with any other model gets its items one at a time.
            if (!model) {
                for (int r = 0; r < m_list->recordCount(); ++r)
                    m_box->addItem(m_list->textAt(r, m_text), m_list->valueAt(r, m_key));
            } else if (m_list->recordCount() > 0) {
                QList<QStandardItem *> items;
                items.reserve(m_list->recordCount());
                for (int r = 0; r < m_list->recordCount(); ++r) {
                    items << new QStandardItem(m_list->textAt(r, m_text));
                    // The key goes into Qt::UserRole, where addItem also puts its data, so
                    // itemData reads both paths alike.
                    items.back()->setData(m_list->valueAt(r, m_key), Qt::UserRole);
                }
                model->invisibleRootItem()->appendRows(items);
            }
        }
        m_filling = false;
        show();
    }

    void show()
    {
        if (m_filling || !m_box)
            return;
        m_filling = true;
        ClientDataSet *d = m_ds ? m_ds->dataSet() : nullptr;
        const QVariant v = d && d->isActive() && d->recNo() >= 0 ? d->value(m_field) : QVariant();
        int idx = -1;
        // A null value selects nothing; otherwise the first item whose key matches by sameKey is
        // selected.
        for (int i = 0; i < m_box->count() && !v.isNull(); ++i)
            if (sameKey(m_box->itemData(i), v)) {
                idx = i;
                break;
            }
        m_box->setCurrentIndex(idx);
        m_filling = false;
    }

    void picked(int i)
    {
        if (m_filling || i < 0 || !m_ds)
            return;
        ClientDataSet *d = m_ds->dataSet();
        if (!d || !d->isActive() || d->recNo() < 0)
            return;
        // On a browsed row the box goes back to the stored key before the user is told.
        if (!d->canModifyCurrent()) {
            show();
            refuseOnBrowsedRow(d);
            return;
        }
        try {
            d->setValue(m_field, m_box->itemData(i));
        } catch (const DbError &e) {
            prompts().error(e.text());
        }
    }

private:
    QPointer<QComboBox> m_box;
    QPointer<DataSource> m_ds;
    QString m_field;
    QPointer<ClientDataSet> m_list;
    QString m_key, m_text;
    bool m_filling = false;
};

} // namespace

// Each binder has its control as its QObject parent and is destroyed with it, so callers do not
// delete the returned pointer.
FieldBinder *bindFixedCombo(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items)
{
    return new FixedComboBinder(box, ds, field, items);
}
FieldBinder *bindLineEdit(QLineEdit *edit, DataSource *ds, const QString &field)
{
    return new LineEditBinder(edit, ds, field);
}
FieldBinder *bindPlainText(QPlainTextEdit *edit, DataSource *ds, const QString &field)
{
    return new PlainTextBinder(edit, ds, field);
}
FieldBinder *bindLabel(QLabel *label, DataSource *ds, const QString &field)
{
    return new LabelBinder(label, ds, field);
}
FieldBinder *bindCheckBox(QCheckBox *box, DataSource *ds, const QString &field, const QString &checkedValue,
                          const QString &uncheckedValue)
{
    return new CheckBoxBinder(box, ds, field, checkedValue, uncheckedValue);
}
FieldBinder *bindDateEdit(QDateEdit *edit, DataSource *ds, const QString &field)
{
    return new DateEditBinder(edit, ds, field);
}
QObject *bindLookupCombo(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list,
                         const QString &keyField, const QString &listField)
{
    // Without a data source, the field is not used and the box only chooses a row of the list.
    if (!ds)
        return new ListChooser(box, list, keyField, listField);
    return new LookupBinder(box, ds, field, list, keyField, listField);
}

} // namespace zub
