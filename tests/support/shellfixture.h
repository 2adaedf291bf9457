#pragma once
// The real main window over a fresh data module, as start-up leaves it: the
// contract connection still on the login database, the clock fixed, scripted
// prompts, a work folder of the test's own and no web address (serveWeb starts
// a local web site for the access log and the update check).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "core/shell/u_sistema.h"
#include "support/dmfixture.h"
#include "support/httpserver.h"
#include "support/qtprint.h"

namespace zubtest {

// The menu item that opens a row of the table of screens (its menu when the
// command is the menu itself).
inline const char *commandOf(const zub::ScreenDef &d) { return d.command.item ? d.command.item : d.command.menu; }

class ShellTest : public DmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a local web site whose public-address page answers ipPage, and makes
    // it the firm's web address.
    HttpServer &serveWeb(const QByteArray &ipPage = "IP publico atual:200.1.2.3");
    // A new main window with its pages, as start-up makes it (the old one goes first).
    void newWindow();
    // Shows the window (its show sequence runs).
    void show();
    // A new start of the program over the same databases: nobody logged in, the
    // contract connection back on the login database, a new window shown.
    void restart();
    // Types a login and a password on the login panel and clicks "Acessar...",
    // as a user does (the window is made active first).
    void login(const QString &user, const QString &password);
    // Shows the window, makes it active and logs in as the demo administrator.
    void loginAsAdmin();
    // Brings a screen to the front through its menu item and returns it.
    template <typename T = zub::Screen> T *openScreen(const char *actionName, const char *panelName)
    {
        openMenuItem(actionName);
        T *page = dynamic_cast<T *>(win->screen(QString::fromLatin1(panelName)));
        EXPECT_NE(page, nullptr) << panelName;
        EXPECT_EQ(win->currentPanel(), QString::fromLatin1(panelName));
        return page;
    }
    void openMenuItem(const char *actionName);
    // The same as a case of a table starts on a screen a case before left
    // typed work on: that work is given up through the screen's own command
    // (it asks, and is answered Sim), so the screen is set up anew.
    template <typename T = zub::Screen> T *openScreenAnew(const char *actionName, const char *panelName)
    {
        const zub::Screen *page = win->screen(QString::fromLatin1(panelName));
        if (page && win->currentPanel() != QLatin1String(panelName))
            openMenuItem(actionName); // back as it was left
        if (page && const_cast<zub::Screen *>(page)->holdsUnsavedWork())
            prompts->answers.push_back(zub::mrYes);
        return openScreen<T>(actionName, panelName);
    }

    template <typename T> T *child(const char *name) const
    {
        T *w = win->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Whether a top menu or an item is offered.
    bool offered(const char *actionName) const;
    // Rows of the access log of a database, as (login, evento, extr) texts.
    static QList<QStringList> accessLog(const QString &db);

    std::unique_ptr<FixedClock> fixedClock;
    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<HttpServer> web;
    std::unique_ptr<zub::Tf_sistema> win;
};

} // namespace zubtest
