#pragma once
// Data-aware controls: small binders that tie a standard Qt control to a field
// of a data source. The control shows the current row's value and writes what
// the user types back into the dataset (entering edit state); applying the
// changes to the table stays the screen's decision.
#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;

namespace zub {

class DataSource;
class ClientDataSet;

// A line edit on a field. A text that does not fit the field's type is refused
// with a message and the edit shows the stored value again.
QObject *bindLineEdit(QLineEdit *edit, DataSource *ds, const QString &field);
QObject *bindPlainText(QPlainTextEdit *edit, DataSource *ds, const QString &field);
// A label showing a field's display text.
QObject *bindLabel(QLabel *label, DataSource *ds, const QString &field);
// A check box whose checked and unchecked states store the given texts; any
// other stored value shows unchecked.
QObject *bindCheckBox(QCheckBox *box, DataSource *ds, const QString &field, const QString &checkedValue = "s",
                      const QString &uncheckedValue = "n");
// A date edit on a date field; an empty value shows the edit's minimum date.
QObject *bindDateEdit(QDateEdit *edit, DataSource *ds, const QString &field);

// A combo box of fixed texts on a text field (empty items: keep the box's own
// list). A stored value outside the list stays visible.
QObject *bindFixedCombo(QComboBox *box, DataSource *ds, const QString &field, const QStringList &items);

// A lookup box listing listField of the rows of list. With a data source and a
// field it shows and stores the chosen row's keyField there; without one it is a
// chooser: picking an entry moves the list's cursor to that row.
QObject *bindLookupCombo(QComboBox *box, DataSource *ds, const QString &field, ClientDataSet *list,
                         const QString &keyField, const QString &listField);

} // namespace zub
