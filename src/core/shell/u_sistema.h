#pragma once
// Tf_sistema: the program's main window. It holds the main menu, one page per
// screen in a stack (all created with the window and kept alive, so a screen
// keeps its contents while another is in front), the work variables that
// several screens share, the login panel and the timer of the update check.
// Showing the window prepares the work folder, the caption, the greeting and
// the hidden menus; closing it writes the "logoff" row of the access log.
#include <QDate>
#include <QHash>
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

// Work variables shared by several screens (text unless stated).
struct SharedVars {
    // Work month chosen on the deposit screen.
    QString mes_trabalho; // yyyy-mm
    QString data_trab;    // yyyy-mm-dd
    QDate dt_trab;
    // Deposit date being written.
    QString dt_deposito;   // dd/mm/yyyy
    QString data_deposito; // yyyy-mm-dd
    double v_doc_liq = 0;  // transfer fee of the last deposit-list run
    // Work dates of the production screens.
    QString dt_exec, mes_trab, ano_trab, dia_trab;
    QString dt_exec_anest, mes_trab_anest;
    QString dt_exec_plantao, mes_trab_plantao;
    QString tx_zelpa; // fee percent set by the surgeon and anesthetist saves
    // The last fiscal listing.
    QString nomenotas, ponto, grupo, cnpj;
    QString nota_dir; // folder of the last invoice PDF chosen
    // First visits of the production screens; reset each time the window is shown.
    int cc = 0, dt_prod = 0, dt_anest = 0;
};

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
    // Adds a page to the stack under its objectName. A page without a layout of
    // its own (a screen not built yet) shows its title.
    void addScreen(Screen *page);
    // The parent that pages are made with.
    QWidget *pageHost() const;
    Screen *screen(const QString &panelName) const { return m_pages.value(panelName); }
    QStringList panelNames() const { return m_pages.keys(); }
    QString currentPanel() const;
    // Brings a page to the front and lets it bind its controls and open its datasets.
    void showPanel(const QString &panelName);

    // The login panel (pn_login, its form in login_panel.ui); created by createScreens.
    Screen *buildLoginPanel();

    // --- state shared with the screens ---
    SharedVars vars;
    // The company screen's "Pagador" box is enabled only when the logged-in
    // user's contract works with several payers (set by every login attempt).
    bool contrMultPagador() const { return m_contrMultPagador; }
    // Whether the production query screen's cover panel pn_tampa_consulta is shown
    // (a level-0 login covers it, a level-1 login uncovers it).
    bool tampaConsultaVisible() const { return m_tampaConsulta; }

    Updater *WebUpdate1;
    QTimer *timer_versao;
    QMenu *popup_mail;
    QMenu *Popup_notas;

public slots:
    void bt_acessarClick();
    void Sair1Click();
    void timer_versaoTimer();

signals:
    void contrMultPagadorChanged(bool enabled);
    void tampaConsultaChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void fitToScreen();
    void bringToFront(Screen *page);
    void FormShow();
    void FormClose();
    void updateCheck();
    // Shows or hides a top menu or an item, by name.
    void setActionVisible(const char *name, bool visible);
    void setContrMultPagador(bool on);
    void setTampaConsulta(bool visible);
    void hideLoginControls();

    QScrollArea *m_scroll;
    PageStack *m_stack;
    QHash<QString, Screen *> m_pages;
    QHash<QString, QAction *> m_actions; // top menus and items by name

    // The controls of the login panel, a panel of this window.
    std::unique_ptr<Ui::LoginPanel> m_loginUi;

    bool m_contrMultPagador = false;
    bool m_tampaConsulta = true;
    bool m_shown = false;
    bool m_closed = false;
};

// The program's main window (created first at start-up).
extern Tf_sistema *f_sistema;

} // namespace zub
