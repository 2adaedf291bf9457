#pragma once
// Tf_sistema: the program's main window. It holds the main menu, the login
// panel, one page per screen in a stack and the timer of the update check.
// The menu bar's top menus and the login's rules for them are the window's;
// the commands in them and the screens come from the table of screens
// (setScreens): a page is made by
// the first menu command that shows it and then kept alive, so a screen keeps
// its contents while another is in front; start-up makes only the login panel.
// Showing the window prepares the work folder, the caption, the greeting and
// the hidden menus; closing it writes the "logoff" row of the access log.
#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QStackedWidget>
#include <QString>
#include <memory>

#include "core/kit/screen.h"

class QAction;
class QMenu;
class QPdfDocument;
class QScrollArea;
class QTimer;

namespace Ui {
class LoginPanel;
} // namespace Ui

namespace zub {

class Scanner;
class Updater;

// The stack of pages, as large as the page in front (not as the largest page),
// so that only a page larger than the window scrolls.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    PageStack();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// The greeting of the login panel for an hour of the day (0 to 23).
QString saudacao(int hour);

// Where the main window opens on a screen: maximised where the screen has
// room for the client area of its design (so that the grids take the whole
// screen), otherwise that area cut to the room and centred in it. `client` is
// the client area (without the frame) on the screen.
struct WindowPlacement {
    bool maximized = false;
    QRect client;
};
WindowPlacement windowPlacement(const QRect &available, const QMargins &frame, const QSize &design);

// What is wrong with a table of screens for the main window's menu bar, one
// text per fault naming its row (empty when nothing is): a command in a top
// menu the bar does not have, an item or a panel named twice, an item without
// its caption, a top menu that is a command itself given items or given twice,
// and an item that the login's level rules name but no row gives.
QStringList screenTableFaults(const QList<ScreenDef> &table);

class Tf_sistema : public QMainWindow {
    Q_OBJECT
public:
    // The client area the window opens with where the screen has room for it.
    static constexpr int kClientWidth = 1404;
    static constexpr int kClientHeight = 742;

    explicit Tf_sistema(QWidget *parent = nullptr);
    ~Tf_sistema() override;

    // --- pages ---
    // The table of screens: puts each row's menu command into its top menu, in
    // the table's order, and connects it to its page (or to what it runs). A
    // table with a fault (screenTableFaults) stops the program, in every build.
    // Called once, before the window is shown.
    void setScreens(const QList<ScreenDef> &table);
    // The page of a panel if it has been made (null otherwise).
    Screen *screen(const QString &panelName) const { return m_pages.value(panelName); }
    // The page of a panel, made now if it was not yet (null for an unknown panel).
    Screen *page(const QString &panelName);
    // Every panel of the window: the login panel and the table's.
    QStringList panelNames() const;
    QString currentPanel() const;
    // Brings a page to the front (making it first if needed) and lets it bind its
    // controls and open its datasets.
    void showPanel(const QString &panelName);

    Updater *WebUpdate1;
    QTimer *timer_versao;
    QMenu *Popup_notas;
    // The one PDF document behind the invoice viewers of the register, the
    // fiscal analysis and the inspection: loading an invoice for one of them
    // replaces what all three show.
    QPdfDocument *gt_pdf_nota;
    // The scanner component (SANE): made with the window, loaded on first use.
    Scanner *Twain;

public slots:
    void bt_acessarClick();
    void Sair1Click();
    void timer_versaoTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    // Adds a row's command to its top menu; the command's action (null: none).
    QAction *addCommand(const MenuCommand &command);
    void buildLoginPanel();
    void addPage(Screen *page);
    void fitToScreen();
    void bringToFront(Screen *page);
    void FormShow();
    void FormClose();
    // Asks before the window closes over typed or changed data that a screen
    // has not stored, naming the screens: true when there is none or the user
    // gives it up; otherwise the first such screen comes to the front.
    bool unsavedWorkGivenUp();
    void updateCheck();
    // Shows or hides a top menu or an item, by name.
    void setActionVisible(const char *name, bool visible);
    void hideLoginControls();

    QScrollArea *m_scroll;
    PageStack *m_stack;
    QHash<QString, Screen *> m_pages;     // the pages made so far
    QHash<QString, ScreenDef> m_table;    // every screen, by panel
    QHash<QString, QAction *> m_actions; // top menus and items by name
    QHash<QString, QMenu *> m_menus;     // the top menus that hold items, by name

    // The controls of the login panel, a panel of this window.
    std::unique_ptr<Ui::LoginPanel> m_loginUi;

    bool m_shown = false;
    bool m_closed = false;
    bool m_closing = false; // while the logoff row is written
};

// The program's main window (created first at start-up).
extern Tf_sistema *f_sistema;

} // namespace zub
