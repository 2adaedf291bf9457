#pragma once
// Driving screens the way a user does: controls found by name (a missing one
// fails the test), text typed with real key events or pasted from the
// clipboard into the control that has the keyboard, the focus moved on with
// Tab or by a mouse click, buttons clicked with the mouse, menu items triggered.
// The window must be shown and active (showActive) for the focus to move.
#include <gtest/gtest.h>

#include <QObject>

#include "support/qtprint.h"
#include <QString>
#include <stdexcept>

class QAbstractButton;
class QComboBox;
class QMainWindow;
class QWidget;

namespace zub {
class DbGrid;
}

namespace zubtest::ui {

// The child of root named name; fails the test and throws when there is none.
template <typename T> T *find(const QObject *root, const QString &name)
{
    T *w = root ? root->findChild<T *>(name) : nullptr;
    if (!w) {
        ADD_FAILURE() << "no control named " << name.toStdString();
        throw std::runtime_error("missing control " + name.toStdString());
    }
    return w;
}

// Shows a window and makes it the active one, so focus and keys reach it.
void showActive(QWidget *window);
// Gives the control the keyboard as a mouse click on it would.
void focus(QWidget *w);
// Replaces the text of a line edit (or an editable box, a date edit) by typing it.
void type(QWidget *w, const QString &text);
// Replaces it by pasting (emoji, long texts: what keys cannot type).
void paste(QWidget *w, const QString &text);
// Leaves the control with Tab.
void tab(QWidget *w);
// Clicks a button with the mouse: the focus moves to it first, as on screen.
void click(QAbstractButton *b);
// Double-clicks a button with the mouse as the system delivers it: a press, a
// release, the double click and its release.
void doubleClick(QAbstractButton *b);
// Clicks a grid's cell (row of the grid, column of the field) with the mouse,
// scrolling it into view first: the dataset's cursor follows.
void clickCell(zub::DbGrid *grid, int row, const QString &field);
// One click of the mouse on a grid's cell, scrolled into view, whatever comes
// of it (the program may keep the cursor where it was).
void clickCellOnce(zub::DbGrid *grid, int row, const QString &field);
// Double-clicks a grid's cell with the mouse as the system delivers it: a
// press, a release, the double click and its release.
void doubleClickCell(zub::DbGrid *grid, int row, const QString &field);
// Edits a cell as a user does: clicks it, opens its editor with F2, pastes the
// text over what it holds and confirms with Enter.
void pasteIntoCell(zub::DbGrid *grid, int row, const QString &field, const QString &text);
// The editor open on a grid's cell, waiting briefly for one that opens again
// after a refusal (null when none opens).
QWidget *cellEditor(const zub::DbGrid *grid);
// Picks the entry of a combo box with this text, as the mouse does.
void pick(QComboBox *box, const QString &text);
// Chooses the entry of a box with this text as a user does from the keyboard:
// types its letters as key events (after a pause, when the last letters typed
// into this box are recent enough to go on that search) until the box shows
// it. Fails when the entry is missing or the letters reach another one.
void choose(QComboBox *box, const QString &text);
// Triggers a main-window menu item (or top menu command) by its name.
void openMenu(QMainWindow *win, const QString &actionName);

} // namespace zubtest::ui
