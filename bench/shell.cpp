/*
 * Drives the program's main window for timed bench runs. Message prompts are swapped for a silent
 * collector, so text the program would show is gathered instead of blocking. ProgramShell builds
 * the window and data module, publishes them through the zub globals, logs in through the login
 * panel and tears it all down in reverse. PaintSeen waits until a widget or any of its children is
 * painted. control and the choose overloads find controls and select combo entries by a key in the
 * list behind them.
 */
#include "shell.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/dataset.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "core/kit/listchooser.h"
#include "core/shell/u_sistema.h"
#include "screens.h"
#include "silentprompts.h"

namespace bench {

SilentPrompts &silent()
{
    // Built on first call and shared by silentPrompts and silentlySaid, so both see the same
    // collected messages.
    static SilentPrompts p;
    return p;
}

zub::Prompts &silentPrompts()
{
    return silent();
}
QStringList &silentlySaid()
{
    return silent().said;
}

void settleWindow()
{
    // Repeated because handling one batch of events can post more.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

ProgramShell::ProgramShell(const Options &opt)
{
    // Installed before the window exists, so any message during construction or login is collected
    // instead of shown.
    zub::setPrompts(&silent());
    zub::session() = zub::Session();
    win = new zub::Tf_sistema;
    zub::f_sistema = win;
    win->setScreens(zub::screenTable());
    dm = new zub::Tdm(zub::settings());
    zub::dm = dm;
    win->show();
    settleWindow();
    auto *user = win->findChild<QLineEdit *>(QStringLiteral("usuario"));
    auto *password = win->findChild<QLineEdit *>(QStringLiteral("senha"));
    auto *enter = win->findChild<QPushButton *>(QStringLiteral("bt_acessar"));
    if (!user || !password || !enter)
        throw zub::DbError(QStringLiteral("the login panel lacks usuario, senha or bt_acessar"));
    user->setText(opt.login);
    password->setText(qEnvironmentVariable("ZUB_BENCH_LOGIN_PASS"));
    // Cleared so that a refused login reports only what the click itself said.
    silent().said.clear();
    enter->click();
    if (!zub::session().loggedIn)
        throw zub::DbError(QStringLiteral("the login of the bench's user %1 was refused: %2")
                               .arg(opt.login, silent().said.join(u' ')));
    silent().said.clear();
    // What the login left for the event loop (its panel and the menus shown
    // again) is done before anything is timed.
    settleWindow();
}

ProgramShell::~ProgramShell()
{
    delete win; // the dialogs go with it
    zub::f_sistema = nullptr;
    delete dm;
    zub::dm = nullptr;
    // Resetting the session last leaves the globals empty for the next shell.
    zub::session() = zub::Session();
}

PaintSeen::PaintSeen(QWidget *w) : m_w(w)
{
    // Only the widget and the children it has now are watched; children added later are not.
    m_watched << w;
    for (QWidget *c : w->findChildren<QWidget *>())
        m_watched << c;
    for (const QPointer<QWidget> &c : m_watched)
        c->installEventFilter(this);
}

PaintSeen::~PaintSeen()
{
    for (const QPointer<QWidget> &c : m_watched)
        if (c)
            c->removeEventFilter(this);
}

void PaintSeen::wait()
{
    // The deadline is 10000 ms, and events are processed in slices of at most 5 ms.
    const double until = nowMs() + 10000;
    while (!m_seen) {
        if (nowMs() > until)
            throw zub::DbError(QStringLiteral("%1 was not painted within 10 s").arg(m_w ? m_w->objectName() : QString()));
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool PaintSeen::eventFilter(QObject *, QEvent *e)
{
    if (e->type() == QEvent::Paint)
        m_seen = true;
    // Returning false lets the paint still reach the widget.
    return false;
}

QWidget *control(zub::Tf_sistema *win, const char *name)
{
    auto *w = win->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        throw zub::DbError(QStringLiteral("the screens have no control %1").arg(QString::fromLatin1(name)));
    return w;
}

void choose(QComboBox *box, const zub::ClientDataSet *list, const QString &field, const QString &key)
{
    // The list's row index is used as the combo index, so the box's entries must be in the list's
    // row order. A null list falls through to the throw.
    for (int i = 0; list && i < list->recordCount(); ++i)
        if (list->valueAt(i, field).toString() == key) {
            box->setCurrentIndex(i);
            // Emitted by hand because setCurrentIndex does not emit activated, which the screens
            // may act on.
            emit box->activated(i);
            return;
        }
    throw zub::DbError(QStringLiteral("%1 has no entry %2").arg(box->objectName(), key));
}

void choose(QComboBox *box, const QString &field, const QString &key)
{
    // Only a direct child chooser is taken.
    const auto *c = box->findChild<zub::ListChooser *>(QString(), Qt::FindDirectChildrenOnly);
    if (!c || !c->list())
        throw zub::DbError(QStringLiteral("%1 lists no rows of a list").arg(box->objectName()));
    choose(box, c->list(), field, key);
}

} // namespace bench
