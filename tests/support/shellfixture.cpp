/*
 * Builds the main-window fixture on top of DmTest's data module and gives tests the steps a user
 * takes through the window. SetUp and restart both leave the start-up state: an empty session and
 * the contract connection on the login database. SetUp also fixes the clock, a work folder and an
 * empty web address. TearDown destroys the window before the base class removes the data module.
 */
#include "support/shellfixture.h"

#include <QAction>
#include <QApplication>

#include "core/base/session.h"
#include "screens.h"
#include "support/ui.h"

namespace zubtest {

void ShellTest::SetUp()
{
    DmTest::SetUp();
    // Keeps the event loop alive when a test closes its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    zub::session() = zub::Session();
    // The clock is fixed before the window is built.
    fixedClock = std::make_unique<FixedClock>(QDateTime(QDate(2020, 12, 17), QTime(9, 30)));
    work = std::make_unique<QTemporaryDir>();
    zub::settings().workFolder = work->path() + "/zubernacolo";
    zub::settings().webAddress.clear();
    // Until a login the contract connection points at the login database.
    zub::dm->my_conexao_med->disconnect();
    zub::dm->my_conexao_med->setSettings(zub::settings().loginDb);
    newWindow();
}

void ShellTest::newWindow()
{
    // The old window is destroyed before the new one is constructed, so the two never exist
    // together.
    win.reset();
    win = std::make_unique<zub::Tf_sistema>();
    win->setScreens(zub::screenTable());
}

void ShellTest::TearDown()
{
    win.reset(); // before the data module goes
    web.reset();
    zub::session() = zub::Session();
    fixedClock.reset();
    DmTest::TearDown();
}

HttpServer &ShellTest::serveWeb(const QByteArray &ipPage)
{
    web = std::make_unique<HttpServer>();
    // The served page answers ipPage at /ip.php, and the settings' web address points at this
    // server.
    web->put("/ip.php", ipPage);
    zub::settings().webAddress = web->url();
    return *web;
}

void ShellTest::show() { win->show(); }

void ShellTest::restart()
{
    win.reset();
    zub::session() = zub::Session();
    // The login dataset is closed and the connection set back as in SetUp, so the next login
    // starts like the first.
    zub::dm->cds_login->close();
    zub::dm->my_conexao_med->disconnect();
    zub::dm->my_conexao_med->setSettings(zub::settings().loginDb);
    // Prompts are cleared, so the test sees only what the restarted window shows.
    prompts->clear();
    newWindow();
    show();
}

void ShellTest::login(const QString &user, const QString &password)
{
    ui::showActive(win.get());
    ui::type(ui::find<QLineEdit>(win.get(), "usuario"), user);
    ui::type(ui::find<QLineEdit>(win.get(), "senha"), password);
    ui::click(ui::find<QPushButton>(win.get(), "bt_acessar"));
}

void ShellTest::loginAsAdmin()
{
    login("admin", QString::fromLatin1(demoAdminPassword()));
    // ASSERT_TRUE only returns from this function; the test goes on after a failed login.
    ASSERT_TRUE(zub::session().loggedIn);
    // Whatever the login showed is cleared, so the test checks only its own steps.
    prompts->clear();
}

void ShellTest::openMenuItem(const char *actionName) { ui::openMenu(win.get(), QString::fromLatin1(actionName)); }

bool ShellTest::offered(const char *actionName) const
{
    const QAction *a = win->findChild<QAction *>(QString::fromLatin1(actionName));
    // A missing action is a test failure and counts as not offered.
    EXPECT_NE(a, nullptr) << actionName;
    return a && a->isVisible();
}

QList<QStringList> ShellTest::accessLog(const QString &db)
{
    QList<QStringList> out;
    // Ordered by id_acesso, so the rows come in the order they were written; each row becomes
    // three texts.
    for (const QVariantList &r : dbs->rows(db, "select login_zub, evento, extr from acesso_zub order by id_acesso"))
        out << QStringList{r[0].toString(), r[1].toString(), r[2].toString()};
    return out;
}

} // namespace zubtest
