/*
 * Finds a visible top-level window by its title and runs test code on it once it appears, polling
 * through timers so the check still runs inside a modal dialog's event loop.
 */
#include "support/reportdialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace zubtest {

QWidget *windowTitled(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

void whenShown(const QString &title, std::function<void(QWidget *)> act, int triesLeft)
{
    // Each try waits 25 ms, so the default 200 tries give the window about five seconds.
    QTimer::singleShot(25, [=] {
        if (QWidget *w = windowTitled(title))
            act(w);
        else if (triesLeft > 0)
            whenShown(title, act, triesLeft - 1);
        else
            ADD_FAILURE() << "no window titled " << title.toStdString();
    });
}

} // namespace zubtest
