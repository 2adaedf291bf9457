#pragma once
// Tf_sistema: the program's main window. It holds the main menu, the login
// panel, one page per screen in a stack and the timer of the update check.
// The screens come from the table of screens (setScreens): a page is made by
// the first menu command that shows it and then kept alive, so a screen keeps
// its contents while another is in front; start-up makes only the login panel.
// Showing the window prepares the work folder, the caption, the greeting and
// the hidden menus; closing it writes the "logoff" row of the access log.
#include <QDate>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStackedWidget>
#include <QString>
#include <memory>

#include "core/kit/screen.h"

class QAction;
class QMenu;
class QScrollArea;
class QTimer;

namespace Ui {
class LoginPanel;
} // namespace Ui

namespace zub {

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

class Tf_sistema : public QMainWindow {
    Q_OBJECT
public:
    // The client area the window opens with where the screen has room for it.
    static constexpr int kClientWidth = 1404;
    static constexpr int kClientHeight = 742;

    explicit Tf_sistema(QWidget *parent = nullptr);
    ~Tf_sistema() override;

    // --- pages ---
    // The table of screens: connects each row's menu command to its page.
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

public slots:
    void bt_acessarClick();
    void Sair1Click();
    void timer_versaoTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildLoginPanel();
    void addPage(Screen *page);
    void fitToScreen();
    void bringToFront(Screen *page);
    void FormShow();
    void FormClose();
    void updateCheck();
    // Shows or hides a top menu or an item, by name.
    void setActionVisible(const char *name, bool visible);
    void hideLoginControls();

    QScrollArea *m_scroll;
    PageStack *m_stack;
    QHash<QString, Screen *> m_pages;     // the pages made so far
    QHash<QString, ScreenDef> m_table;    // every screen, by panel
    QHash<QString, QAction *> m_actions; // top menus and items by name

    // The controls of the login panel, a panel of this window.
    std::unique_ptr<Ui::LoginPanel> m_loginUi;

    bool m_shown = false;
    bool m_closed = false;
};

// The program's main window (created first at start-up).
extern Tf_sistema *f_sistema;

} // namespace zub
