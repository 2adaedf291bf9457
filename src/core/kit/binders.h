#pragma once
// Data-aware controls: small binders that tie a standard Qt control to a field
// of a data source. The control shows the current row's value and writes what
// the user typed back into the dataset (entering edit state) when the control is
// left, and also just before the dataset posts, stores or moves, so a value typed
// right before a click on a store button is never lost.
//
// On a dataset that does not auto-edit (ClientDataSet::setAutoEdit), a browsed
// row is only shown: its edits are read-only, and a choice made in a box is
// taken back, with the dataset's text for it, until the row is being edited or
// inserted.
//
// A typed value that the field refuses (a number, a date, a text too long; see
// fieldinput.h) is never written and never cut: the control keeps it as typed,
// marked, the message names the field by its caption on the screen (the text of
// the label whose buddy is the control, else the field's label), and the dataset
// refuses to store while it is there.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/data/fieldinput.h"

class QLineEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace zub {

class DataSource;
class ClientDataSet;

class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(QWidget *control, DataSource *ds, const QString &field);
    ~FieldBinder() override;

    QWidget *control() const { return m_control; }
    QString field() const { return m_field; }
    ClientDataSet *dataSet() const;
    // The field's name as the screen shows it.
    QString caption() const;
    // A limit of the control narrower than the field's (in characters): a longer
    // text is refused like one longer than the field, never cut.
    void setMaxChars(int n) { m_maxChars = n; }
    // A display mask (numfmt's formatMask) through which an edit shows a number
    // it is not being typed into ("0.00" shows 1.5 as 1.50).
    void setShowMask(const QString &mask) { m_showMask = mask; refresh(); }

    // The message of a value typed here that the field refused (empty when none).
    QString refusal() const { return m_refusal; }
    bool isRefused() const { return !m_refusal.isEmpty(); }

    // Writes what the control holds, when it changed, into the dataset. A refused
    // value is marked and kept; announce shows its message. False when refused.
    virtual bool flush(bool announce) { Q_UNUSED(announce); return true; }
    // Gives up what the control holds as typed, a refused text included: it
    // shows its row's value again.
    void giveUp()
    {
        clearRefused();
        refresh();
    }

protected:
    bool hasRow() const;
    QVariant current() const;
    // Checks what was typed against the field (and the control's own limit).
    TypedInput checkInput(const QString &typed) const;
    // Writes a value (already checked); a value the dataset still refuses is marked.
    bool write(const QVariant &v, const QString &typed, bool announce);
    // What became of a typed text: the field already held it, it was written,
    // or it was refused (marked and kept).
    enum class Typed { Same, Written, Refused };
    // Checks a typed text against the field and writes it when it differs from
    // what the field holds.
    Typed writeTyped(const QString &typed, bool announce);
    void refresh();
    virtual void show() = 0;
    // Whether the user may type into the control (the row takes values).
    virtual void setWritable(bool writable) { Q_UNUSED(writable); }
    // Follows the dataset's state when it does not auto-edit.
    void followState();
    void setRefused(const QString &message, bool announce);
    void clearRefused();

    QPointer<QWidget> m_control;
    QPointer<DataSource> m_ds;
    QString m_field;
    QString m_refusal;
    quint64 m_refusedRow = 0; // the row the refused value was typed for
    int m_maxChars = 0;
    QString m_showMask;
    bool m_updating = false;
};

// Marks a control as holding a refused value (message as its tool tip), or
// clears the mark (empty message). Also for controls that no binder owns.
void markRefused(QWidget *control, const QString &message);
bool isMarkedRefused(const QWidget *control);
// The message a control is marked with (empty when it is not marked).
QString refusalOf(const QWidget *control);

// Asked before a move the user makes (a click on another row of a grid, a new
// row begun) leaves the current row of ds while a control bound to it holds a
// text its field refused: that text would give way to the next row's value.
// The user is asked (Prompts::confirmLoss, naming what was refused); true when
// the text is kept, the control holding the keyboard, and the move must then
// not happen. A form whose dataset asks its own question before its row is
// left (a leave check) is left to it; the cells of a grid keep their refused
// texts in their rows by themselves.
bool keepsRefusedText(ClientDataSet *ds);

// The caption of a control as messages name it: the text of the label whose
// buddy it is, without accelerator marks and the closing colon (empty when no
// label names it).
QString buddyCaption(const QWidget *control);
// The same, with a caption of the code's own for a control no label names.
QString controlCaption(const QWidget *control, const QString &fallback);
// For a control that no binder owns: marks it with the outcome of checking what
// it holds (checkTyped). A refused value stays as typed, marked, and its message
// is shown when announce is set and the control was not marked with it
// already; an accepted value clears the mark. Returns whether it was accepted.
bool markInput(QWidget *control, const TypedInput &in, bool announce);
// The same for an edit marked as it is typed (announce false at each key) and
// named when it is left (announce true): the message is said once for each
// refused text, however often it was marked before.
bool markTypedInput(QWidget *control, const TypedInput &in, bool announce);

// For an edit that no binder owns (its text goes into a statement): checks the
// text against the field it is written to, naming the field by the edit's
// caption on the screen. A refused text stays in the edit, marked, and its
// message is shown in the error box; an accepted one clears the mark. Returns
// whether it was accepted.
bool acceptTypedText(QLineEdit *edit, const FieldDef &field);

// A line edit on a field.
FieldBinder *bindLineEdit(QLineEdit *edit, DataSource *ds, const QString &field);
FieldBinder *bindPlainText(QPlainTextEdit *edit, DataSource *ds, const QString &field);
// A label showing a field's display text.
FieldBinder *bindLabel(QLabel *label, DataSource *ds, const QString &field);
// A check box whose checked and unchecked states store the given texts; any
// other stored value shows unchecked.
FieldBinder *bindCheckBox(QCheckBox *box, DataSource *ds, const QString &field, const QString &checkedValue = "s",
                          const QString &uncheckedValue = "n");
// A date edit on a date field; an empty value shows the edit's minimum date.
FieldBinder *bindDateEdit(QDateEdit *edit, DataSource *ds, const QString &field);
// A combo box of fixed texts on a text field (empty items: keep the box's own
// list). A stored value outside the list stays visible.
FieldBinder *bindFixedCombo(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items);

// A lookup box listing listField of the rows of list. With a data source and a
// field it shows and stores the chosen row's keyField there; without one it is a
// chooser of the list's rows (a ListChooser, core/listchooser.h).
QObject *bindLookupCombo(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list,
                         const QString &keyField, const QString &listField);

} // namespace zub
