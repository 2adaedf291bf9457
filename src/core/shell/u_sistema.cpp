#include "core/shell/u_sistema.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPdfDocument>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

#include "core/shell/accesslog.h"
#include "core/base/appversion.h"
#include "core/base/clock.h"
#include "core/base/firm_rules.h"
#include "core/data/dberror.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/shared.h"
#include "core/kit/attempt.h"
#include "core/kit/longrun.h"
#include "core/base/settings.h"
#include "core/data/u_dm.h"
#include "core/shell/scanner.h"
#include "core/shell/updater.h"
#include "ui_login_panel.h"

namespace zub {

Tf_sistema *f_sistema = nullptr;

namespace {

// A top menu of the menu bar: a menu of the items that the table of screens
// puts into it, or a command of the bar itself, which one row of the table
// gives its page.
struct TopMenuDef {
    const char *name;
    const char *caption;
    bool command = false;
};
constexpr bool kCommandItself = true;

const TopMenuDef kTopMenus[] = {
    {"Opes1", "Produção"},
    {"Pagamento1", "Repasse"},
    {"Cadastro1", "Empresas"},
    {"P1", "Profissionais"},
    {"Locaisdezubernacolo1", "Locais de zubernacolo"},
    {"Bancos1", "Bancos", kCommandItself},
    {"Tabela", "Tabelas PVN"},
    {"Verses1", "Versões"},
    {"Usuarios1", "Usuarios", kCommandItself},
    {"fisc1", "fiscalizacao", kCommandItself},
};

const TopMenuDef *topMenu(const char *name)
{
    for (const TopMenuDef &top : kTopMenus)
        if (qstrcmp(top.name, name) == 0)
            return &top;
    return nullptr;
}

// The top menus that a login of level 0 or more shows ("fiscalizacao" aside).
const char *const kLoginMenus[] = {"Opes1",   "Pagamento1", "Cadastro1", "P1",       "Locaisdezubernacolo1",
                                   "Bancos1", "Tabela",     "Verses1",   "Usuarios1"};
// Items 2 to 5 of "Produção", which level 0 does not get.
const char *const kProductionExtras[] = {"lancaprodanest", "lancaprodplant", "Consultarprod", "consultarend"};

constexpr int kUpdateIntervalMs = 600000; // 10 minutes

} // namespace

PageStack::PageStack()
{
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize PageStack::sizeHint() const
{
    const QWidget *w = currentWidget();
    return w ? w->sizeHint() : QStackedWidget::sizeHint();
}

QSize PageStack::minimumSizeHint() const
{
    const QWidget *w = currentWidget();
    return w ? w->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}

QString saudacao(int hour)
{
    if (hour < 6)
        return QStringLiteral("Boa Madrugada !");
    if (hour < 12)
        return QStringLiteral("Bom dia !");
    if (hour < 18)
        return QStringLiteral("Boa tarde !");
    return QStringLiteral("Boa noite !");
}

Tf_sistema::Tf_sistema(QWidget *parent) : QMainWindow(parent), m_loginUi(std::make_unique<Ui::LoginPanel>())
{
    // Screens created below may look for the window while it is being built.
    f_sistema = this;
    setObjectName("f_sistema");
    setWindowTitle(QStringLiteral("Zubernacolo"));

    // One scroll area around the pages: the page in front scrolls when it is
    // larger than the window; the stack takes the size of that page alone.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("sa_paineis");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_stack = new PageStack;
    m_stack->setObjectName("paineis");
    m_scroll->setWidget(m_stack);
    setCentralWidget(m_scroll);
    buildMenu();
    buildLoginPanel();

    Popup_notas = new QMenu(this);
    Popup_notas->setObjectName("Popup_notas");
    Popup_notas->addAction(QStringLiteral("Ver nota"))->setObjectName("Vernota1");
    Popup_notas->addAction(QStringLiteral("Escanear Notas"))->setObjectName("EscanearNotas1");

    gt_pdf_nota = new QPdfDocument(this);
    gt_pdf_nota->setObjectName("gt_pdf_nota");
    // Nothing of SANE is touched here: the scanner loads when first used.
    Twain = new Scanner(QStringLiteral("libsane.so.1"), this);
    Twain->setObjectName("Twain");

    WebUpdate1 = new Updater(this);
    timer_versao = new QTimer(this);
    timer_versao->setObjectName("timer_versao");
    timer_versao->setInterval(kUpdateIntervalMs);
    connect(timer_versao, &QTimer::timeout, this, &Tf_sistema::timer_versaoTimer);
    timer_versao->start();
    // A long run holds the menu and the update check still while it works.
    setLongRunHold([this](bool running) {
        menuBar()->setEnabled(!running);
        if (running)
            timer_versao->stop();
        else
            timer_versao->start();
    });

    setCaptionProvider([this] { return windowTitle(); });
    fitToScreen();
}

WindowPlacement windowPlacement(const QRect &available, const QMargins &frame, const QSize &design)
{
    const QRect room = available.marginsRemoved(frame);
    if (room.width() > design.width() && room.height() > design.height())
        return {true, room};
    const int width = std::min(design.width(), room.width());
    const int height = std::min(design.height(), room.height());
    return {false, QRect(room.left() + (room.width() - width) / 2, room.top() + (room.height() - height) / 2,
                         width, height)};
}

void Tf_sistema::fitToScreen()
{
    const QScreen *scr = QMainWindow::screen() ? QMainWindow::screen() : QGuiApplication::primaryScreen();
    const QSize want(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (!scr) {
        resize(want);
        return;
    }
    const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(),
                                                  geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : QMargins();
    const WindowPlacement place = windowPlacement(scr->availableGeometry(), frame, want);
    if (place.maximized && (windowState() & Qt::WindowMaximized))
        return; // maximised already (before it was shown)
    // Maximised as large as the screen also where no window manager does it.
    setGeometry(place.client);
    if (place.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

Tf_sistema::~Tf_sistema()
{
    setCaptionProvider(nullptr);
    setLongRunHold(nullptr);
    if (f_sistema == this)
        f_sistema = nullptr;
}

void Tf_sistema::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName("menu");
    for (const TopMenuDef &top : kTopMenus) {
        QAction *topAction;
        if (top.command) {
            topAction = bar->addAction(QString::fromUtf8(top.caption));
        } else {
            QMenu *menu = bar->addMenu(QString::fromUtf8(top.caption));
            menu->setObjectName(top.name);
            m_menus.insert(top.name, menu);
            topAction = menu->menuAction();
        }
        topAction->setObjectName(top.name);
        topAction->setVisible(false); // every top menu waits for a login
        m_actions.insert(top.name, topAction);
    }
}

QStringList screenTableFaults(const QList<ScreenDef> &table)
{
    QStringList faults;
    QSet<QByteArray> panels{"pn_login"}, items, commands;
    for (const TopMenuDef &top : kTopMenus)
        items.insert(top.name);
    for (qsizetype i = 0; i < table.size(); ++i) {
        const ScreenDef &def = table.at(i);
        const MenuCommand &cmd = def.command;
        const QString row = QStringLiteral("row %1 (panel %2, item %3)")
                                .arg(i + 1)
                                .arg(QLatin1String(def.panel ? def.panel : "none"),
                                     QLatin1String(cmd.item ? cmd.item : cmd.menu ? cmd.menu : "none"));
        const auto fault = [&](const QString &what) { faults << row + QStringLiteral(": ") + what; };
        if (def.panel) {
            if (panels.contains(def.panel))
                fault(QStringLiteral("the panel is named twice"));
            panels.insert(def.panel);
            if (def.run)
                fault(QStringLiteral("a command that shows a page runs nothing else"));
        } else if (def.make) {
            fault(QStringLiteral("a screen without a panel"));
        }
        if (!cmd.menu) {
            if (cmd.item || cmd.caption)
                fault(QStringLiteral("an item without its top menu"));
            continue;
        }
        const TopMenuDef *top = topMenu(cmd.menu);
        if (!top) {
            fault(QStringLiteral("unknown top menu %1").arg(QLatin1String(cmd.menu)));
        } else if (top->command) {
            if (cmd.item || cmd.caption)
                fault(QStringLiteral("the top menu %1 is a command itself and holds no items")
                          .arg(QLatin1String(cmd.menu)));
            else if (commands.contains(cmd.menu))
                fault(QStringLiteral("the command %1 is given twice").arg(QLatin1String(cmd.menu)));
            commands.insert(cmd.menu);
        } else if (!cmd.item || !cmd.caption || !*cmd.caption) {
            fault(QStringLiteral("an item of the top menu %1 needs its name and its caption")
                      .arg(QLatin1String(cmd.menu)));
        }
        if (cmd.item) {
            if (items.contains(cmd.item))
                fault(QStringLiteral("the item name is taken twice"));
            items.insert(cmd.item);
        }
    }
    // The level rules of the login name these items.
    for (const char *name : kProductionExtras)
        if (!items.contains(name))
            faults << QStringLiteral("no row gives the item %1 that the login's level rules name")
                          .arg(QLatin1String(name));
    return faults;
}

void Tf_sistema::setScreens(const QList<ScreenDef> &table)
{
    // A wrong table is the program's own fault: it stops at start, whatever
    // the build, instead of offering a command that opens nothing.
    if (const QStringList faults = screenTableFaults(table); !faults.isEmpty())
        qFatal("The table of screens is wrong:\n%s", qPrintable(faults.join(QLatin1Char('\n'))));
    for (const ScreenDef &def : table) {
        QAction *command = addCommand(def.command);
        if (def.panel) {
            const QString panel = QString::fromLatin1(def.panel);
            m_table.insert(panel, def);
            if (command)
                connect(command, &QAction::triggered, this, [this, panel] { showPanel(panel); });
        } else if (command && def.run) {
            connect(command, &QAction::triggered, this, [run = def.run] { run(); });
        }
    }
}

QAction *Tf_sistema::addCommand(const MenuCommand &cmd)
{
    if (!cmd.menu)
        return nullptr;
    if (!cmd.item)
        return m_actions.value(cmd.menu); // the top menu is the command
    QAction *a = m_menus.value(cmd.menu)->addAction(QString::fromUtf8(cmd.caption));
    a->setObjectName(cmd.item);
    if (cmd.offer == MenuCommand::Never)
        a->setVisible(false);
    m_actions.insert(cmd.item, a);
    return a;
}

void Tf_sistema::addPage(Screen *page)
{
    // Pages made with the stack as their parent join it without being moved
    // from one parent to another (which would restyle every control of theirs).
    m_stack->addWidget(page);
    m_pages.insert(page->objectName(), page);
}

Screen *Tf_sistema::page(const QString &panelName)
{
    if (Screen *made = m_pages.value(panelName))
        return made;
    const auto it = m_table.constFind(panelName);
    if (it == m_table.constEnd())
        return nullptr;
    Screen *made = it->make ? it->make(m_stack) : new Screen(m_stack);
    made->setPanel(panelName, QString::fromUtf8(it->title));
    addPage(made);
    return made;
}

QStringList Tf_sistema::panelNames() const
{
    QStringList names = m_table.keys();
    names << QStringLiteral("pn_login");
    return names;
}

void Tf_sistema::bringToFront(Screen *page)
{
    if (page) {
        m_stack->setCurrentWidget(page);
        m_scroll->ensureVisible(0, 0);
    }
}

QString Tf_sistema::currentPanel() const
{
    const QWidget *w = m_stack->currentWidget();
    return w ? w->objectName() : QString();
}

void Tf_sistema::showPanel(const QString &panelName)
{
    Screen *p = page(panelName);
    if (!p)
        return;
    // A screen that the logged-in user may not open stays where it is.
    if (const QString refusal = p->accessRefusal(); !refusal.isEmpty()) {
        prompts().message(refusal);
        return;
    }
    const bool inFront = m_stack->currentWidget() == p;
    bringToFront(p);
    p->open(inFront);
}

void Tf_sistema::buildLoginPanel()
{
    auto *panel = new Screen(m_stack);
    m_loginUi->setupUi(panel);
    panel->setPanel(QStringLiteral("pn_login"), QStringLiteral("Login"));
    // A 64-pixel bold title and a red greeting, set directly: a style sheet
    // would switch the whole panel to the slower style-sheet drawing.
    QFont big = m_loginUi->Label457->font();
    big.setPixelSize(64);
    big.setBold(true);
    m_loginUi->Label457->setFont(big);
    QPalette red = m_loginUi->lb_login->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_loginUi->lb_login->setPalette(red);
    QLineEdit *senha = m_loginUi->senha;
    QPushButton *bt_acessar = m_loginUi->bt_acessar;
    // Enter in the user name moves on to the password; Enter in the password logs in.
    connect(m_loginUi->usuario, &QLineEdit::returnPressed, senha, [senha] { senha->setFocus(); });
    connect(senha, &QLineEdit::returnPressed, bt_acessar, [bt_acessar] {
        // Once logged in the login controls are gone; a stray Enter must not log in again.
        if (!bt_acessar->isHidden())
            bt_acessar->click();
    });
    onClick(bt_acessar, this, &Tf_sistema::bt_acessarClick);
    addPage(panel);
    m_stack->setCurrentWidget(panel);
}

void Tf_sistema::setActionVisible(const char *name, bool visible)
{
    if (QAction *a = m_actions.value(name))
        a->setVisible(visible);
}

void Tf_sistema::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tf_sistema::FormShow()
{
    QDir().mkpath(QDir(settings().workPath()).filePath("notas")); // a failure is of no consequence here
    setWindowTitle(QStringLiteral("Zubernacolo ") + pegaversao());
    m_loginUi->lb_login->setText(saudacao(clock().now().time().hour()));
    fitToScreen();
    bringToFront(screen("pn_login"));
    for (const TopMenuDef &top : kTopMenus)
        setActionVisible(top.name, false);
    shared().cc = 0;
    shared().dt_prod = 0;
    shared().dt_anest = 0;
    updateCheck();
    bringToFront(screen("pn_login"));
    m_loginUi->usuario->setFocus();
}

void Tf_sistema::closeEvent(QCloseEvent *event)
{
    // The program is closing already (its logoff row on its way): the close
    // under way ends it.
    if (m_closing) {
        event->ignore();
        return;
    }
    // A long run (a deposit list, a loop of e-mails, a single send) is never
    // left half done by closing the window: it ends first, or is stopped
    // with "Cancelar" where it offers one.
    if (longRunInProgress()) {
        event->ignore();
        prompts().message(longRunCancellable()
                              ? QStringLiteral("Aguarde o fim do trabalho em andamento para fechar o programa; ele "
                                               "pode ser interrompido com \"Cancelar\".")
                              : QStringLiteral("Aguarde o fim do trabalho em andamento para fechar o programa."));
        return;
    }
    if (!m_closed) {
        if (!unsavedWorkGivenUp()) {
            event->ignore();
            return;
        }
        m_closed = true;
        const QScopedValueRollback closing(m_closing, true);
        FormClose();
    }
    QMainWindow::closeEvent(event);
}

bool Tf_sistema::unsavedWorkGivenUp()
{
    // The screen in front first: keeping its work leaves the program on it.
    QList<Screen *> holding;
    Screen *front = qobject_cast<Screen *>(m_stack->currentWidget());
    if (front && front->holdsUnsavedWork())
        holding << front;
    for (int i = 0; i < m_stack->count(); ++i) // in the order they were opened
        if (auto *page = qobject_cast<Screen *>(m_stack->widget(i)); page && page != front && page->holdsUnsavedWork())
            holding << page;
    if (holding.isEmpty())
        return true;
    QStringList titles;
    for (const Screen *page : std::as_const(holding))
        titles << u'"' + page->title() + u'"';
    const QString where = titles.size() == 1
                              ? QStringLiteral("A tela %1 tem dados digitados ou alterados").arg(titles.first())
                              : QStringLiteral("As telas %1 e %2 têm dados digitados ou alterados")
                                    .arg(titles.mid(0, titles.size() - 1).join(QStringLiteral(", ")), titles.last());
    if (prompts().confirmLoss(where + QStringLiteral(" que não foram gravados.\nDeseja fechar o programa e "
                                                     "descartá-los ?"),
                              QStringLiteral("Fechar o programa")) == mrYes)
        return true;
    bringToFront(holding.first());
    return false;
}

void Tf_sistema::FormClose() { grava_log(windowTitle(), QStringLiteral("logoff")); }

void Tf_sistema::Sair1Click() { close(); }

void Tf_sistema::timer_versaoTimer() { updateCheck(); }

void Tf_sistema::updateCheck()
{
    // The check asks the web server and may install a new program file; it is
    // skipped without a web address and while a long run is in progress.
    WebUpdate1->check();
}

void Tf_sistema::hideLoginControls()
{
    Ui::LoginPanel &ui = *m_loginUi;
    ui.usuario->clear();
    ui.senha->clear();
    ui.usuario->hide();
    ui.senha->hide();
    ui.Label455->hide();
    ui.Label456->hide();
    ui.Label457->setText(QStringLiteral("Acesso ao menu liberado !"));
    ui.bt_acessar->hide();
    // The hidden edits must not keep the keyboard.
    setFocus();
}

void Tf_sistema::bt_acessarClick()
{
    if (!dm)
        return;
    Ui::LoginPanel &ui = *m_loginUi;
    // 1. The user's row with its contract, and the login variables from it
    //    (empty, level 0, when no row matched); the typed texts travel as
    //    bound values.
    const QString typedUser = ui.usuario->text();
    const QString typedPass = ui.senha->text();
    if (!attempt(QStringLiteral("Não foi possível ler os usuários"), [&] { dm->readLogin(typedUser, typedPass); }))
        return;
    Session &s = session();

    // 2. Nothing typed.
    if (typedUser.isEmpty() && typedPass.isEmpty()) {
        prompts().message(QStringLiteral("Por favor , preencha os campos usúario e senha"));
        return;
    }
    // 3. Exact comparison: case and blanks count, whatever the database's collation matched.
    if (typedUser != s.user || typedPass != s.cod) {
        prompts().message(QStringLiteral("Usúario ou senha incorreto , ou inexistente"));
        ui.usuario->clear();
        ui.senha->clear();
        ui.usuario->setFocus();
        return;
    }

    // 4. The contract's database.
    try {
        dm->switchClient(s.endpoint, s.db_user, s.dbname, s.db_pass);
    } catch (const DbError &) {
        prompts().message(QStringLiteral("Sem conexao com os dados...."));
        close();
        return;
    }
    s.loggedIn = true;

    if (s.Acesso >= firm_rules::kFullAccessLevel) {
        // 5. Every menu; "fiscalizacao" only for the login "admin".
        for (const char *name : kLoginMenus)
            setActionVisible(name, true);
        setActionVisible("fisc1", s.user == QLatin1String("admin"));
        setWindowTitle(QStringLiteral(" - Empresa: ") + s.db_contrato + QStringLiteral(" - Usuário : ") +
                       s.user + QStringLiteral(" - ") + windowTitle());
        for (const char *name : kProductionExtras)
            setActionVisible(name, true);
    } else if (s.Acesso == firm_rules::kOfficeLevel) {
        // 6. The restricted menu: "Produção" offers only its first item.
        ui.usuario->clear();
        ui.senha->clear();
        for (const char *name : kLoginMenus)
            setActionVisible(name, true);
        setWindowTitle(windowTitle() + QStringLiteral(" - usuário : ") + s.user);
        setActionVisible("Cadastro1", false);
        setActionVisible("Pagamento1", false);
        for (const char *name : kProductionExtras)
            setActionVisible(name, false);
    } else {
        // 7. A negative level opens nothing.
        return;
    }
    hideLoginControls();
    grava_log(ui.bt_acessar->text(), QStringLiteral("login"));
}

} // namespace zub
