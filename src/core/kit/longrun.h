#pragma once
// LongRunScope: the program's long runs (the deposit list, the mail loops, the
// system invoices) hold the window still while they work and let the message
// loop run between rows. While a scope lives:
//  - the screen it was given and the main window's menu are disabled, so no run
//    starts twice and no choice it depends on changes under it;
//  - the main window's update timer is paused and the update check refuses to
//    replace the program;
//  - the datasets it was given send no scroll or data-change signals to their
//    controls (they catch up when the scope ends);
//  - it drives the progress gauge and the caption of the current step, and
//    reports every step and advance through the prompts (Prompts::longRunProgress).
// Scopes nest: an inner one leaves everything as the outer one wants it.
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

namespace zub {

class ClientDataSet;

// The deposit list, the mail loops and the system invoices let the message loop
// run while they work; the update check must not replace the program under them.
bool longRunInProgress();
// What the main window holds still while a long run works (its menu, its
// update timer): called with true when the first run starts and with false
// when the last one ends. Null: nothing to hold.
void setLongRunHold(std::function<void(bool running)> hold);
// Marks a long run for as long as it lives (nesting allowed).
class LongRun {
public:
    LongRun();
    ~LongRun();
    LongRun(const LongRun &) = delete;
    LongRun &operator=(const LongRun &) = delete;
};

// Where a long run shows itself; any of them may be missing.
struct LongRunView {
    QWidget *screen = nullptr;
    QProgressBar *gauge = nullptr;
    QLabel *caption = nullptr;
};

class LongRunScope {
public:
    explicit LongRunScope(const LongRunView &view, const QList<ClientDataSet *> &dataSets = {});
    ~LongRunScope();
    LongRunScope(const LongRunScope &) = delete;
    LongRunScope &operator=(const LongRunScope &) = delete;

    // A new step: its caption, and the gauge from 0 to maximum.
    void step(const QString &caption, int maximum);
    // One row of the step done: the gauge moves on and the message loop runs.
    void advance();

private:
    void report() const;

    QPointer<QWidget> m_screen;
    QPointer<QProgressBar> m_gauge;
    QPointer<QLabel> m_caption;
    bool m_screenWasEnabled = false;
    QList<QPointer<ClientDataSet>> m_dataSets;
    LongRun m_marker;
    QString m_step;
    int m_position = 0;
    int m_maximum = 0;
};


} // namespace zub
