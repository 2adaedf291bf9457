#pragma once
// Small widget helpers of the professionals and price-table screens: a control with its
// caption above it, and edits that take upper case only.
#include <QString>

class QLineEdit;
class QDateEdit;
class QComboBox;
class QPushButton;
class QWidget;

namespace zub::form {

// A control with its caption above it. The caption label gets the control as buddy.
QWidget *captioned(const QString &caption, QWidget *control);
// Turns what the user types into upper case, keeping the cursor where it was.
void forceUpperCase(QLineEdit *edit);
// A line edit with an object name, as the screens create them.
QLineEdit *namedEdit(const QString &name, QWidget *parent = nullptr);
// A date edit with a calendar, shown as dd/mm/yyyy.
QDateEdit *namedDateEdit(const QString &name);
// A combo box with an object name (editable when asked).
QComboBox *namedCombo(const QString &name, bool editable = false);
// A button with an object name and its caption.
QPushButton *namedButton(const QString &name, const QString &caption);

} // namespace zub::form
