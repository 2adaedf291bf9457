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
//    reports every step and advance through the prompts (Prompts::longRunProgress);
//  - when the run may be cancelled (the mail loops), a "Cancelar" button
//    stands beside the gauge, and it, the gauge and the caption are all that
//    stays enabled on the screen; the run asks cancelled() before each piece
//    of work and stops there, and work that waits meanwhile (a message on its
//    way to a server) is told at once through a LongRunCancelWatch;
//  - the caption stands above the gauge, in the gauge's place, when the row
//    that holds them has the height for both, so that the caption, the gauge's
//    text and "Cancelar" keep their whole width; the gauge's text is cut to
//    the gauge's width on one line whenever that width changes.
// Scopes nest: an inner one leaves everything as the outer one wants it.
#include <QList>
#include <array>
#include <QPointer>
#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>

class QBoxLayout;
class QLabel;
class QObject;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zub {

class ClientDataSet;

// The deposit list, the mail loops and the system invoices let the message loop
// run while they work; the update check must not replace the program under them.
bool longRunInProgress();
// Whether a long run under way offers "Cancelar" (a mail loop), so the user
// can stop it instead of waiting for its end.
bool longRunCancellable();
// What the main window holds still while a long run works (its menu, its
// update timer): called with true when the first run starts and with false
// when the last one ends. Null: nothing to hold.
void setLongRunHold(std::function<void(bool running)> hold);
// The hold set last (null: none), so that a caller may chain it and put it back.
std::function<void(bool running)> longRunHold();
// Whether the user clicked "Cancelar" of a run under way.
bool longRunCancelled();
// For as long as it lives, onCancel runs (on the window's thread) when the user
// clicks "Cancelar" of a run under way, so that work that waits (a message on
// its way to a server) stops at once instead of at its end.
class LongRunCancelWatch {
public:
    explicit LongRunCancelWatch(std::function<void()> onCancel);
    ~LongRunCancelWatch();
    LongRunCancelWatch(const LongRunCancelWatch &) = delete;
    LongRunCancelWatch &operator=(const LongRunCancelWatch &) = delete;

private:
    std::function<void()> m_onCancel;
    friend class LongRunScope;
};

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
    enum class Cancel { NotOffered, Offered };
    // With Cancel::Offered the button appears beside the gauge (in the layout
    // that holds it); a view without a gauge in a box layout offers none.
    explicit LongRunScope(const LongRunView &view, const QList<ClientDataSet *> &dataSets = {},
                          Cancel cancel = Cancel::NotOffered);
    ~LongRunScope();
    LongRunScope(const LongRunScope &) = delete;
    LongRunScope &operator=(const LongRunScope &) = delete;

    // A new step: its caption, and the gauge from 0 to maximum.
    void step(const QString &caption, int maximum);
    // One row of the step done: the gauge moves on and the message loop runs.
    void advance();
    // What the step works on now (the recipient of the message under way),
    // shown on the gauge with the row's number (cut to the gauge's width; whole
    // in its tool tip).
    void working(const QString &what);
    // The user clicked "Cancelar".
    bool cancelled() const { return m_cancelled; }

private:
    void report() const;
    // Disables every widget under w but the kept ones and those that hold them.
    void holdAllBut(QWidget *w, const QList<QWidget *> &keep);
    // Puts the caption above the gauge in the row that holds them side by
    // side, when the row has the height for both; restoreRow() undoes it.
    void stackCaption(QBoxLayout *row);
    void restoreRow();
    // The gauge's text: what the step works on, cut to the gauge's width.
    void showWorking();

    QPointer<QWidget> m_screen;
    QPointer<QProgressBar> m_gauge;
    QPointer<QLabel> m_caption;
    QPointer<QPushButton> m_cancel;
    bool m_screenWasEnabled = false;
    QList<QPointer<QWidget>> m_held; // disabled here, enabled again at the end
    QString m_gaugeFormat, m_gaugeTip;
    std::array<int, 3> m_gaugeWas{}; // the gauge's range and value before the run
    QString m_captionWas;          // the caption before the run
    QString m_working;            // the gauge's text before it is cut to the gauge's width
    QPointer<QObject> m_gaugeWatch; // follows the gauge's width (goes with it)
    // The caption stacked above the gauge: the row, the stack and where the
    // caption stood in the row (its stretch and alignment).
    QPointer<QBoxLayout> m_row;
    QPointer<QBoxLayout> m_stack;
    int m_captionAt = -1;
    int m_captionStretch = 0, m_gaugeStretch = 0;
    Qt::Alignment m_captionAlign, m_gaugeAlign;
    bool m_cancelled = false;
    bool m_offersCancel = false;
    QList<QPointer<ClientDataSet>> m_dataSets;
    LongRun m_marker;
    QString m_step;
    int m_position = 0;
    int m_maximum = 0;
};


} // namespace zub
