#pragma once
// Small behaviours of standard controls that several screens share.
#include <QList>

class QAbstractButton;
class QLineEdit;
class QObject;
class QWidget;

namespace zub {

// Turns what the user types or pastes into upper case, keeping the cursor where
// it was (an edit whose field the firm keeps in capitals).
void forceUpperCase(QLineEdit *edit);

// A push button takes a double click as one click (the application object
// drops the second), so that a save, a run or a send is never made twice. A
// button whose quick repeats are each meant (a zoom step) is marked with
// takeQuickRepeats: each click of a double click counts.
void takeQuickRepeats(QAbstractButton *button);
bool takesQuickRepeats(const QObject *button);

// Controls that a screen shows and hides keep their room in their row while
// hidden, so that the buttons beside them never move under the mouse.
void keepPlaceWhenHidden(const QList<QWidget *> &widgets);

} // namespace zub
