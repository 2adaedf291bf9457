#include "support/ui.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "core/kit/dbgrid.h"

namespace zubtest::ui {

namespace {
// The widget that takes the keys for w (the line edit inside a box or a date edit).
QWidget *keyTarget(QWidget *w)
{
    if (auto *box = qobject_cast<QComboBox *>(w); box && box->lineEdit())
        return box->lineEdit();
    return w;
}

// Types the character at text[i] as one key event: an ASCII one as its key, any
// other (an accent, an emoji as its two UTF-16 halves) as the event's text, as
// an input method delivers it. Returns the UTF-16 units it took.
int typeCharacter(QWidget *t, const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
        QTest::keyClick(t, char(c.unicode()));
        return 1;
    }
    QString one(c);
    if (c.isHighSurrogate() && i + 1 < text.size())
        one += text.at(i + 1);
    QTest::sendKeyEvent(QTest::Click, t, Qt::Key_unknown, one, Qt::NoModifier);
    return int(one.size());
}

// A monotonic clock for when choose() last typed into a box.
qint64 now()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
const char *const kLastKeys = "zubtest_lastKeys";
} // namespace

void showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        ADD_FAILURE() << "the window did not become active";
}

void focus(QWidget *w)
{
    QWidget *t = keyTarget(w);
    if (!t->isVisible())
        ADD_FAILURE() << "control not visible: " << t->objectName().toStdString();
    if (!t->isEnabled())
        ADD_FAILURE() << "control not enabled: " << t->objectName().toStdString();
    t->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // The line edit of an editable box gives its focus to the box (its proxy).
    QWidget *has = QApplication::focusWidget();
    if (has != t && !t->isAncestorOf(has) && (!t->focusProxy() || has != t->focusProxy()))
        ADD_FAILURE() << "control did not take the focus: " << t->objectName().toStdString();
}

void type(QWidget *w, const QString &text)
{
    focus(w);
    QWidget *t = keyTarget(w);
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_Delete);
    for (int i = 0; i < text.size();)
        i += typeCharacter(t, text, i);
}

void paste(QWidget *w, const QString &text)
{
    focus(w);
    QWidget *t = keyTarget(w);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
}

void tab(QWidget *w) { QTest::keyClick(keyTarget(w), Qt::Key_Tab); }

void click(QAbstractButton *b)
{
    if (!b->isVisible() || !b->isEnabled())
        ADD_FAILURE() << "button cannot be clicked: " << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void doubleClick(QAbstractButton *b)
{
    if (!b->isVisible() || !b->isEnabled())
        ADD_FAILURE() << "button cannot be clicked: " << b->objectName().toStdString();
    const QPoint at = b->rect().center();
    QTest::mousePress(b, Qt::LeftButton, {}, at);
    QTest::mouseRelease(b, Qt::LeftButton, {}, at);
    QTest::mouseDClick(b, Qt::LeftButton, {}, at);
    QTest::mouseRelease(b, Qt::LeftButton, {}, at);
}

void clickCell(zub::DbGrid *grid, int row, const QString &field)
{
    const int column = grid->columnOfField(field);
    const QModelIndex cell = grid->model()->index(row, column);
    if (!cell.isValid()) {
        ADD_FAILURE() << grid->objectName().toStdString() << " has no cell " << row << "/" << field.toStdString();
        return;
    }
    // A user's click comes after the grid has shown what it was told to
    // (it follows its dataset's cursor once the program is idle).
    QApplication::processEvents();
    // A click that leaves a new row nobody typed into drops it, and the grid
    // starts again without a current cell: the user clicks once more.
    for (int click = 0; click < 2 && grid->currentIndex() != cell; ++click)
        clickCellOnce(grid, row, field);
    if (grid->currentIndex() != cell)
        ADD_FAILURE() << "the click did not reach " << row << "/" << field.toStdString();
}

void clickCellOnce(zub::DbGrid *grid, int row, const QString &field)
{
    const QModelIndex cell = grid->model()->index(row, grid->columnOfField(field));
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QApplication::processEvents();
}

void doubleClickCell(zub::DbGrid *grid, int row, const QString &field)
{
    const QModelIndex cell = grid->model()->index(row, grid->columnOfField(field));
    if (!cell.isValid()) {
        ADD_FAILURE() << grid->objectName().toStdString() << " has no cell " << row << "/" << field.toStdString();
        return;
    }
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
}

void pasteIntoCell(zub::DbGrid *grid, int row, const QString &field, const QString &text)
{
    clickCell(grid, row, field);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = cellEditor(grid);
    if (!editor) {
        ADD_FAILURE() << "no editor opened on " << row << "/" << field.toStdString();
        return;
    }
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

QWidget *cellEditor(const zub::DbGrid *grid)
{
    // A closed editor may linger hidden until it is deleted; one opened again
    // after a refusal comes once the events queued meanwhile are handled.
    QWidget *open = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    open = e;
            return open != nullptr;
        },
        500);
    return opened ? open : nullptr;
}

void pick(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i < 0) {
        ADD_FAILURE() << box->objectName().toStdString() << " has no entry " << text.toStdString();
        return;
    }
    focus(box);
    box->setCurrentIndex(i);
    emit box->activated(i);
}

void choose(QComboBox *box, const QString &text)
{
    const std::string name = box->objectName().toStdString();
    if (box->findText(text) < 0) {
        ADD_FAILURE() << name << " has no entry " << text.toStdString();
        return;
    }
    focus(box);
    // Keys that follow the last ones within the keyboard interval extend that
    // search: the user pauses until a little past it, so the letters start a
    // new one (the box counts whole milliseconds).
    const QVariant last = box->property(kLastKeys);
    const qint64 searchEnds = last.isValid() ? last.toLongLong() + QApplication::keyboardInputInterval() + 20 : 0;
    if (now() < searchEnds)
        QTest::qWait(int(searchEnds - now()));
    for (int i = 0; i < text.size() && box->currentText() != text;)
        i += typeCharacter(box, text, i);
    box->setProperty(kLastKeys, now());
    if (box->currentText() != text)
        ADD_FAILURE() << "typing " << text.toStdString() << " into " << name << " chose "
                      << box->currentText().toStdString();
}

void openMenu(QMainWindow *win, const QString &actionName)
{
    auto *a = find<QAction>(win, actionName);
    if (!a->isVisible() || !a->isEnabled())
        ADD_FAILURE() << "menu item not offered: " << actionName.toStdString();
    a->trigger();
    QApplication::processEvents();
}

} // namespace zubtest::ui
