// The main window as a shell: what showing it does, the menu commands and their
// pages, the version history, the "logoff" row of the access log and the
// update check at show and on the timer.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include "core/base/appversion.h"
#include "core/kit/dbgrid.h"
#include "core/shell/updater.h"
#include "screens.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zubtest;

namespace {

// The main window's own top menus, in their order; their items come from the
// table of screens.
const struct TopMenu {
    const char *name, *caption;
} kTopMenus[] = {{"Opes1", "Produção"},
                 {"Pagamento1", "Repasse"},
                 {"Cadastro1", "Empresas"},
                 {"P1", "Profissionais"},
                 {"Locaisdezubernacolo1", "Locais de zubernacolo"},
                 {"Bancos1", "Bancos"},
                 {"Tabela", "Tabelas PVN"},
                 {"Verses1", "Versões"},
                 {"Usuarios1", "Usuarios"},
                 {"fisc1", "fiscalizacao"}};

// The item of the menu that a row's command names: its item, or the top menu
// where that is a command itself.
class MainWindowTest : public ShellTest {};

TEST_F(MainWindowTest, ShowPreparesTheLoginPanel)
{
    show();
    EXPECT_EQ(win->windowTitle(), "Zubernacolo 20.12.17.1");
    EXPECT_EQ(win->currentPanel(), "pn_login");
    EXPECT_EQ(win->focusWidget(), child<QLineEdit>("usuario"));
    for (const TopMenu &top : kTopMenus)
        EXPECT_FALSE(offered(top.name)) << top.name;
    EXPECT_EQ(child<QLabel>("Label457")->text(), "SISTEMA DE ZUBERNACOLO");
    EXPECT_EQ(child<QLineEdit>("senha")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(QDir(zub::settings().workPath() + "/notas").exists());
    EXPECT_TRUE(win->timer_versao->isActive());
    EXPECT_EQ(win->timer_versao->interval(), 600000);
}

TEST_F(MainWindowTest, GreetingFollowsTheHourOfTheClock)
{
    struct Case { int h, m; const char *greeting; };
    const Case cases[] = {{5, 59, "Boa Madrugada !"}, {6, 0, "Bom dia !"},    {11, 59, "Bom dia !"},
                          {12, 0, "Boa tarde !"},     {17, 59, "Boa tarde !"}, {18, 0, "Boa noite !"},
                          {23, 59, "Boa noite !"},    {0, 0, "Boa Madrugada !"}};
    for (const Case &c : cases) {
        win.reset();
        fixedClock->set(QDateTime(QDate(2020, 12, 17), QTime(c.h, c.m)));
        newWindow();
        show();
        EXPECT_EQ(child<QLabel>("lb_login")->text(), c.greeting) << c.h << ":" << c.m;
    }
}

// Each top menu holds the items of the table's rows that name it, in the
// table's order, under their names and captions; a top menu that is a command
// itself holds none.
TEST_F(MainWindowTest, TheMenuOffersItsCommandsInOrderWithTheirCaptions)
{
    struct Top {
        const char *name, *caption;
        QList<QPair<QString, QString>> items;
    };
    QList<Top> expected;
    for (const TopMenu &top : kTopMenus) {
        expected.append({top.name, top.caption, {}});
        for (const zub::ScreenDef &d : zub::screenTable())
            if (d.command.item && qstrcmp(d.command.menu, top.name) == 0)
                expected.last().items.append(
                    {QString::fromLatin1(d.command.item), QString::fromUtf8(d.command.caption)});
    }
    const QList<QAction *> bar = win->menuBar()->actions();
    ASSERT_EQ(bar.size(), expected.size());
    for (int i = 0; i < bar.size(); ++i) {
        const Top &top = expected[i];
        SCOPED_TRACE(top.name);
        EXPECT_EQ(bar[i]->objectName(), top.name);
        EXPECT_EQ(bar[i]->text(), top.caption);
        QList<QPair<QString, QString>> items;
        if (const QMenu *menu = bar[i]->menu()) {
            EXPECT_EQ(menu->objectName(), top.name);
            for (const QAction *a : menu->actions())
                items << qMakePair(a->objectName(), a->text());
        }
        EXPECT_EQ(items, top.items);
    }
}

// Every row of the table of screens as the window shows it: each offered
// command brings its row's page to the front under the row's title, a page is
// made on its first command and kept, a page no command shows is never made, a
// command without a page or an action of its own leaves the page in front, and
// an item the row never offers is not offered.
TEST_F(MainWindowTest, EveryMenuCommandBringsItsPageToTheFront)
{
    show();
    login("admin", zubtest::demoAdminPassword());
    auto *stack = win->findChild<QStackedWidget *>();
    ASSERT_NE(stack, nullptr);
    // Nothing but the login panel is made before the first menu command.
    EXPECT_EQ(stack->count(), 1);
    QStringList panels, shown, idle;
    for (const zub::ScreenDef &d : zub::screenTable()) {
        const zub::MenuCommand &c = d.command;
        if (d.panel)
            panels << d.panel;
        if (!c.menu)
            continue;
        if (c.offer == zub::MenuCommand::Never) {
            EXPECT_FALSE(offered(commandOf(d))) << commandOf(d);
            continue;
        }
        if (!d.panel) {
            if (!d.run)
                idle << commandOf(d);
            continue;
        }
        SCOPED_TRACE(commandOf(d));
        openMenuItem(commandOf(d));
        shown << d.panel;
        EXPECT_EQ(win->currentPanel(), d.panel);
        zub::Screen *page = win->screen(d.panel);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisibleTo(win.get()));
        // The title is the table's, shown at the page's top.
        EXPECT_EQ(page->title(), QString::fromUtf8(d.title));
        if (auto *label = page->findChild<QLabel *>(QStringLiteral("lb_titulo_") + d.panel)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(d.title));
        }
    }
    ASSERT_FALSE(shown.isEmpty());
    for (const QString &command : std::as_const(idle)) {
        child<QAction>(command.toLatin1().constData())->trigger();
        EXPECT_EQ(win->currentPanel(), shown.last()) << command.toStdString();
    }

    // One page per panel shown, each under its own name; the panels no command
    // shows are in the table but never made.
    EXPECT_EQ(stack->count(), 1 + shown.size());
    QStringList names = win->panelNames();
    names.sort();
    QStringList expected = panels + QStringList{"pn_login"};
    expected.sort();
    EXPECT_EQ(names, expected);
    for (const QString &panel : std::as_const(panels)) {
        if (!shown.contains(panel)) {
            EXPECT_EQ(win->screen(panel), nullptr) << panel.toStdString();
        }
    }
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();

    // Nothing was typed: no page, as its command left it, holds work to lose,
    // and the window closes without a question.
    for (const QString &panel : std::as_const(shown)) {
        EXPECT_FALSE(win->screen(panel)->holdsUnsavedWork()) << panel.toStdString();
    }
    win->close();
    EXPECT_FALSE(win->isVisible());
}

// A table of screens with a fault in one row: the fault names that row, and
// the program stops at start whatever the build.
zub::ScreenDef bareRow(const char *panel, zub::MenuCommand command)
{
    return {panel, "Título", command, "registry", nullptr};
}

TEST(ScreenTableTest, TheProgramsTableIsSoundAndEachFaultNamesItsRow)
{
    const QList<zub::ScreenDef> table = zub::screenTable();
    EXPECT_EQ(zub::screenTableFaults(table), QStringList());
    const QString next = QString::number(table.size() + 1);
    struct Case {
        zub::ScreenDef row;
        QString fault;
    };
    const Case cases[] = {
        {bareRow("pn_novo", {"Opes9", "Novo1", "Novo"}), "(panel pn_novo, item Novo1): unknown top menu Opes9"},
        {bareRow("pn_novo", {"Opes1", "Lanarproduo1", "Outro"}), "(panel pn_novo, item Lanarproduo1): the item name "
                                                                 "is taken twice"},
        {bareRow("pn_novo", {"Opes1", "Tabela", "Outro"}), "(panel pn_novo, item Tabela): the item name is taken twice"},
        {bareRow("pn_notas", {"Opes1", "Novo1", "Novo"}), "(panel pn_notas, item Novo1): the panel is named twice"},
        {bareRow("pn_login", {}), "(panel pn_login, item none): the panel is named twice"},
        {bareRow("pn_novo", {"Opes1", "Novo1"}), "(panel pn_novo, item Novo1): an item of the top menu Opes1 needs its "
                                                 "name and its caption"},
        {bareRow("pn_novo", {"Opes1"}), "(panel pn_novo, item Opes1): an item of the top menu Opes1 needs its name "
                                        "and its caption"},
        {bareRow("pn_novo", {"Bancos1", "Novo1", "Novo"}), "(panel pn_novo, item Novo1): the top menu Bancos1 is a "
                                                           "command itself and holds no items"},
        {bareRow("pn_novo", {"Bancos1"}), "(panel pn_novo, item Bancos1): the command Bancos1 is given twice"},
        {{nullptr, nullptr, {}, "registry", zub::makeScreen<zub::Screen>}, "(panel none, item none): a screen without "
                                                                           "a panel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault.toStdString());
        QList<zub::ScreenDef> wrong = table;
        wrong << c.row;
        EXPECT_EQ(zub::screenTableFaults(wrong), QStringList("row " + next + " " + c.fault));
    }
    // The login's level rules name items of "Produção": a table without one is refused.
    QList<zub::ScreenDef> without;
    for (const zub::ScreenDef &d : table)
        if (qstrcmp(d.command.item, "consultarend") != 0)
            without << d;
    EXPECT_EQ(zub::screenTableFaults(without),
              QStringList("no row gives the item consultarend that the login's level rules name"));
}

TEST(ScreenTableDeathTest, AWrongTableStopsTheProgramAtStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QList<zub::ScreenDef> wrong = zub::screenTable();
    wrong << bareRow("pn_novo", {"Opes9", "Novo1", "Novo"});
    EXPECT_DEATH(
        {
            zub::Tf_sistema window;
            window.setScreens(wrong);
        },
        "unknown top menu Opes9");
}

TEST_F(MainWindowTest, VersionHistoryListsThisProgramsRowsAndRereadsThem)
{
    dbs->exec(dbs->clientDb(), "insert into acesso_prog_hist (nome_prog, codigo_versao) values ('outro', '1.0')");
    loginAsAdmin();
    openScreen("Historicodeverses1", "pn_versao");
    auto *grid = zubtest::ui::find<zub::DbGrid>(win.get(), "dbg_versoes");
    const int ours = count("select count(*) from acesso_prog_hist where nome_prog='zubernacolo'");
    ASSERT_GT(ours, 0);
    EXPECT_EQ(grid->model()->rowCount(), ours);

    QStringList fields;
    for (const auto &c : grid->columns())
        fields << c.field;
    EXPECT_EQ(fields, QStringList({"nome_prog", "codigo_versao", "novidade", "dt_ocorrencia", "acao"}));
    EXPECT_EQ(grid->columnWidth(1), 95);
    EXPECT_EQ(grid->columnWidth(2), 783);
    EXPECT_EQ(grid->columnWidth(4), 99);

    // The command reopens the list: a row added meanwhile shows up.
    dbs->exec(dbs->clientDb(), "insert into acesso_prog_hist (nome_prog, codigo_versao) values ('zubernacolo', '9')");
    openScreen("Lanarproduo1", "pn_lancar_producao");
    openScreen("Historicodeverses1", "pn_versao");
    EXPECT_EQ(grid->model()->rowCount(), ours + 1);
    // The history is only read.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(MainWindowTest, ClosingBeforeLoginWritesOneLogoffRowInTheLoginDatabase)
{
    serveWeb();
    show();
    win->close();
    EXPECT_FALSE(win->isVisible());
    const auto rows = accessLog(dbs->loginDb());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QStringList({"", "Zubernacolo 20.12.17.1", "logoff"}));
    EXPECT_TRUE(accessLog(dbs->clientDb()).isEmpty());
    // Nobody logged in: the login and the name are empty texts, not missing values.
    EXPECT_EQ(dbs->scalar(dbs->loginDb(), "select count(*) from acesso_zub where login_zub='' and nome_zub=''").toInt(),
              1);
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

TEST_F(MainWindowTest, AfterLoginTheRowsGoToTheContractDatabase)
{
    serveWeb();
    show();
    login("admin", zubtest::demoAdminPassword());
    const QString caption = win->windowTitle();
    child<QAction>("Sair1")->trigger();
    EXPECT_FALSE(win->isVisible());
    const auto rows = accessLog(dbs->clientDb());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"admin", "Acessar...", "login"}));
    EXPECT_EQ(rows[1], QStringList({"admin", caption, "logoff"}));
    EXPECT_TRUE(accessLog(dbs->loginDb()).isEmpty());
}

TEST_F(MainWindowTest, UpdateCheckRunsAtShowAndOnEachTickButNotDuringALongRun)
{
    HttpServer &site = serveWeb();
    site.put(zub::kUpdateControlPath, "[zubernacolo]\nVersion=" + zub::pegaversao().toUtf8() +
                                          "\nPackage=p\nSignature=" + QByteArray(64, 'x').toBase64() + "\n");
    const QString control = zub::kUpdateControlPath;
    show();
    EXPECT_EQ(site.requests().count(control), 1);
    win->timer_versaoTimer();
    EXPECT_EQ(site.requests().count(control), 2);
    {
        zub::LongRun run;
        win->timer_versaoTimer();
    }
    EXPECT_EQ(site.requests().count(control), 2);
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

} // namespace

namespace {

// Every control of every built screen can be reached on the smallest screen the
// firm uses and on a large one: nothing lies beyond the window's right edge (a
// screen taller than the window scrolls); and the room a large screen adds goes
// to the grids, so that they show more rows.
TEST_F(MainWindowTest, EveryBuiltScreenFitsSmallScreensAndGivesALargeOneToItsGrids)
{
    loginAsAdmin();
    // The window's client area on a 1366 x 768 screen (a task bar and a title
    // bar take about 70 pixels) and on a 1920 x 1080 one.
    const QSize small(1366, 698), large(1920, 1010);
    QHash<QString, int> gridHeight; // panel: the height of its grids on the small screen
    for (const QSize size : {small, large}) {
        SCOPED_TRACE(size.width());
        win->resize(size);
        for (const zub::ScreenDef &s : zub::screenTable()) {
            if (!s.make || !s.command.menu)
                continue;
            SCOPED_TRACE(s.panel);
            openMenuItem(commandOf(s));
            prompts->clear();
            QApplication::processEvents();
            auto *area = win->findChild<QScrollArea *>("sa_paineis");
            ASSERT_NE(area, nullptr);
            QWidget *page = win->screen(s.panel);
            const int width = area->viewport()->width();
            EXPECT_LE(page->minimumSizeHint().width(), width);
            EXPECT_LE(page->width(), width);
            int grids = 0;
            for (const QWidget *w : page->findChildren<QWidget *>()) {
                if (!w->isVisibleTo(page) || w->isWindow())
                    continue;
                const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
                EXPECT_LE(r.right(), width) << w->objectName().toStdString();
                EXPECT_GE(r.left(), 0) << w->objectName().toStdString();
                if (qobject_cast<const zub::DbGrid *>(w))
                    grids += w->height();
            }
            if (size == small) {
                gridHeight.insert(s.panel, grids);
            } else if (grids > 0) {
                EXPECT_GE(grids - gridHeight.value(s.panel), (large.height() - small.height()) * 9 / 10);
            }
        }
    }
}

TEST(WindowPlacementTest, LargeScreensMaximiseAndSmallOnesFitTheDesign)
{
    const QSize design(1404, 742 + 22);
    const QMargins frame(4, 30, 4, 4);
    const struct {
        QRect available;
        bool maximized;
        QRect client;
    } cases[] = {
        {QRect(0, 0, 1920, 1040), true, QRect(4, 30, 1912, 1006)},
        {QRect(0, 0, 1440, 860), true, QRect(4, 30, 1432, 826)},
        {QRect(0, 0, 1366, 728), false, QRect(4, 30, 1358, 694)},   // cut to the room
        {QRect(0, 0, 1280, 984), false, QRect(4, 123, 1272, 764)},  // narrow: the design's height, centred
        {QRect(1920, 0, 1366, 728), false, QRect(1924, 30, 1358, 694)}, // a second screen
    };
    for (const auto &c : cases) {
        const zub::WindowPlacement p = zub::windowPlacement(c.available, frame, design);
        EXPECT_EQ(p.maximized, c.maximized) << c.available.width();
        EXPECT_EQ(p.client, c.client) << c.available.width();
    }
}

} // namespace
