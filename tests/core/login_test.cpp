// Login on the login panel: the checks and messages in their order, the exact
// comparison of the typed texts, the switch to the contract's database, the
// menus and captions by level, and the failures of either database.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "core/shell/accesslog.h"
#include "core/base/session.h"
#include "support/hostile.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zubtest;

namespace {

// The ten top-level menu object names, in the order offeredMenus reports them; each expected menu
// list in the cases must keep this order, and "fisc1" is last so all9 plus "fisc1" equals the
// whole table.
const char *const kTopMenus[] = {"Opes1",   "Pagamento1", "Cadastro1", "P1",        "Locaisdezubernacolo1",
                                 "Bancos1", "Tabela",     "Verses1",   "Usuarios1", "fisc1"};
// Items of the production menu that come and go with the user's level; they are checked only when
// a case offers at least one top menu.
const char *const kProductionExtras[] = {"lancaprodanest", "lancaprodplant", "Consultarprod", "consultarend"};

class LoginTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since the insert copies the endpoint and credentials of
        // contract 1, so contract 2 points at the same client database but has contr_mult_pagador
        // 'n'.
        ShellTest::SetUp();
        // A second contract on the same client database that works with one payer only.
        dbs->exec(dbs->loginDb(),
                  "insert into zub_contrato (contr_id, contr_emp_nome, contr_db_endpoint, contr_emp_db_nome, "
                  "contr_emp_db_user, contr_emp_db_pass, contr_mult_pagador, modo) select 2, 'Outra', "
                  "contr_db_endpoint, contr_emp_db_nome, contr_emp_db_user, contr_emp_db_pass, 'n', 't' "
                  "from zub_contrato where contr_id=1");
    }
    // Values are bound through "?" placeholders, so apostrophes and "--" in a login or password
    // reach zub_user exactly as written, which the refused-input test relies on; contract defaults
    // to "1".
    void addUser(const QString &login, const QString &senha, int nivel, const QString &contract = "1")
    {
        dbs->exec(dbs->loginDb(),
                  "insert into zub_user (login, nome, senha, nivel, id_zub_contr, tempo_alteracao) "
                  "values (?, ?, ?, ?, ?, 30)",
                  {login, "Nome de " + login, senha, nivel, contract});
    }
    // The database name the contract connection is set to: the client database after a login that
    // goes through, the login database when a login is refused or the login database is down.
    QString contractDatabase() const { return zub::dm->my_conexao_med->settings().database; }
    // Filters kTopMenus through offered(), so comparing the result with a QStringList checks both
    // which menus are offered and their order.
    QStringList offeredMenus() const
    {
        QStringList out;
        for (const char *name : kTopMenus)
            if (offered(name))
                out << name;
        return out;
    }
};

TEST_F(LoginTest, MenusCaptionsAndLabelsByLevel)
{
    // The same login twice with different passwords and levels: "adm1" gets the full menus and
    // "adm0" the restricted ones, so the typed password decides which row is used.
    addUser("admin", "adm1", 1);
    addUser("admin", "adm0", 0);
    addUser("maria", "mar12345", 1, "2");
    // A negative level still connects to the contract database but offers no top menu and writes
    // no "login" row.
    addUser("neg", "neg12345", -1);
    serveWeb();
    const QStringList all9{"Opes1", "Pagamento1", "Cadastro1", "P1", "Locaisdezubernacolo1",
                           "Bancos1", "Tabela", "Verses1", "Usuarios1"};
    const QStringList restricted{"Opes1", "P1", "Locaisdezubernacolo1", "Bancos1", "Tabela", "Verses1", "Usuarios1"};
    // The bare caption. Full levels prefix company and user to it; restricted levels append " -
    // usuário : <login>".
    const QString base = "Zubernacolo 20.12.17.1";
    struct Case {
        const char *login, *senha;
        QStringList menus;
        bool extras;   // items 2 to 5 of "Produção"
        QString caption;
        bool loggedIn; // login controls gone and "login" row written
        bool tampa, pagador;
    };
    const Case cases[] = {
        {"admin", zubtest::demoAdminPassword(), all9 + QStringList{"fisc1"}, true,
         " - Empresa: Demonstração - Usuário : admin - " + base, true, false, true},
        {"admin", "adm1", all9 + QStringList{"fisc1"}, true, " - Empresa: Demonstração - Usuário : admin - " + base,
         true, false, true},
        {"maria", "mar12345", all9, true, " - Empresa: Outra - Usuário : maria - " + base, true, false, false},
        {"escr", zubtest::demoOfficePassword(), restricted, false, base + " - usuário : escr", true, true, true},
        {"admin", "adm0", restricted, false, base + " - usuário : admin", true, true, true},
        {"neg", "neg12345", {}, true, base, false, true, true},
    };
    // Each case starts from restart() and an empty acesso_zub in both databases, so the row counts
    // below belong to this login alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.login) + "/" + c.senha);
        restart();
        for (const QString &db : {dbs->loginDb(), dbs->clientDb()})
            dbs->exec(db, "delete from acesso_zub");
        login(c.login, c.senha);

        EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
        EXPECT_EQ(offeredMenus(), c.menus);
        EXPECT_TRUE(offered("Lanarproduo1"));
        // For the negative case no top menu is offered, so its extras value is never checked.
        if (!c.menus.isEmpty()) {
            for (const char *item : kProductionExtras)
                EXPECT_EQ(offered(item), c.extras) << item;
        }
        EXPECT_EQ(win->windowTitle(), c.caption);
        // Contract 2 was inserted with 'n', so maria alone expects false.
        EXPECT_EQ(zub::session().contr_mult_pagador, c.pagador);
        // Every level switches the contract connection, the negative one too.
        EXPECT_EQ(contractDatabase(), dbs->clientDb());
        EXPECT_TRUE(zub::dm->my_conexao_med->isConnected());
        EXPECT_EQ(zub::session().user, c.login);

        // The label, the two edits, the button and Label455 switch together: after a login they
        // are hidden and emptied, otherwise they are left as they were.
        EXPECT_EQ(child<QLabel>("Label457")->text(),
                  c.loggedIn ? "Acesso ao menu liberado !" : "SISTEMA DE ZUBERNACOLO");
        for (const char *name : {"usuario", "senha"}) {
            auto *edit = child<QLineEdit>(name);
            EXPECT_EQ(edit->isHidden(), c.loggedIn) << name;
            EXPECT_EQ(edit->text().isEmpty(), c.loggedIn) << name;
        }
        EXPECT_EQ(child<QPushButton>("bt_acessar")->isHidden(), c.loggedIn);
        EXPECT_EQ(child<QLabel>("Label455")->isHidden(), c.loggedIn);
        // The login panel stays current after a login; only the menus change.
        EXPECT_EQ(win->currentPanel(), "pn_login");

        const auto rows = dbs->rows(dbs->clientDb(), "select login_zub, nome_zub, software, evento, extr "
                                                     "from acesso_zub");
        if (c.loggedIn) {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0][0].toString(), c.login);
            EXPECT_EQ(rows[0][1].toString(), zub::session().nome);
            EXPECT_EQ(rows[0][2].toString(), "Zub - " + c.caption.right(11));
            EXPECT_EQ(rows[0][3].toString(), "Acessar...");
            EXPECT_EQ(rows[0][4].toString(), "login");
        } else {
            EXPECT_TRUE(rows.isEmpty());
        }
        // The access row is written only to the client database; the login database's log stays
        // empty for every level.
        EXPECT_TRUE(accessLog(dbs->loginDb()).isEmpty());
    }
}

TEST_F(LoginTest, RefusedInputChangesNothingAndCanBeRetried)
{
    // A login and password holding an apostrophe and a comment mark. The wrong-password case "x'y"
    // is refused, and the exact "x'y--" is accepted at the end.
    addUser("d'avila", "x'y--", 1);
    show();
    const QString empty = "Por favor , preencha os campos usúario e senha";
    const QString wrong = "Usúario ou senha incorreto , ou inexistente";
    const QString admin = "admin";
    const QString adminPass = QString::fromLatin1(zubtest::demoAdminPassword());
    struct Case {
        QString user, pass, message;
        bool pasted = false;
    };
    // Exactly one message per attempt: the empty pair gets the "empty" text, while any other
    // refused pair, even with one field empty, gets the "wrong" text. Case, surrounding spaces and
    // SQL-like text never match.
    QList<Case> cases = {
        {"", "", empty},
        {"ADMIN", adminPass, wrong},
        {"Admin", adminPass, wrong},
        {"admin ", adminPass, wrong},
        {" admin", adminPass, wrong},
        {admin, adminPass.toUpper(), wrong},
        {admin, adminPass + " ", wrong},
        {admin, "", wrong},
        {"", adminPass, wrong},
        {"admin' -- ", "x", wrong},
        {"admin' #", "", wrong},
        {"' or '1'='1", "' or '1'='1", wrong},
        {admin, "' or ''='", wrong},
        {"d'avila", "x'y", wrong},
    };
    // Whatever is pasted into either edit is only compared, never matched loosely.
    for (const HostileText &h : hostileTexts())
        cases += {{h.text, adminPass, wrong, true}, {admin, h.text, wrong, true}};
    auto *usuario = ui::find<QLineEdit>(win.get(), "usuario");
    auto *senha = ui::find<QLineEdit>(win.get(), "senha");
    for (const Case &c : cases) {
        SCOPED_TRACE((c.user + "/" + c.pass).left(60).toStdString());
        // Cleared before each attempt so messages holds only this attempt's prompts.
        prompts->clear();
        // Pasted texts are put in with ui::paste and sent by clicking bt_acessar rather than
        // through the login helper.
        if (c.pasted) {
            ui::paste(usuario, c.user);
            ui::paste(senha, c.pass);
            ui::click(ui::find<QPushButton>(win.get(), "bt_acessar"));
        } else {
            login(c.user, c.pass);
        }
        EXPECT_EQ(prompts->messages, QStringList{c.message});
        EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
        for (const char *name : kTopMenus)
            EXPECT_FALSE(offered(name)) << name;
        // A refused attempt never switches the contract connection away from the login database.
        EXPECT_EQ(contractDatabase(), dbs->loginDb());
        EXPECT_EQ(win->windowTitle(), "Zubernacolo 20.12.17.1");
        // Only the "wrong" message clears both edits and puts focus back on usuario; the
        // empty-fields case is not checked for that.
        if (c.message == wrong) {
            EXPECT_TRUE(usuario->text().isEmpty());
            EXPECT_TRUE(senha->text().isEmpty());
            EXPECT_EQ(win->focusWidget(), usuario);
        }
    }
    // Apostrophes and comment marks are plain characters of a login and a password.
    prompts->clear();
    // Succeeds after all the refusals above, so no refused attempt left state that blocks a retry.
    login("d'avila", "x'y--");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(zub::session().user, "d'avila");
    EXPECT_EQ(contractDatabase(), dbs->clientDb());
    EXPECT_TRUE(offered("Opes1"));
}

TEST_F(LoginTest, EnterMovesFromUserToPasswordAndThenLogsIn)
{
    show();
    ui::showActive(win.get());
    auto *usuario = ui::find<QLineEdit>(win.get(), "usuario");
    auto *senha = ui::find<QLineEdit>(win.get(), "senha");
    ui::type(usuario, "admin");
    // Enter in the user edit only moves focus to senha; no login is attempted, as the next check
    // shows.
    QTest::keyClick(usuario, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), senha);
    EXPECT_FALSE(offered("Opes1"));
    // The keys now go to the password edit, Enter included.
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(zubtest::demoAdminPassword()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_TRUE(offered("Opes1"));
    EXPECT_EQ(ui::find<QLabel>(win.get(), "Label457")->text(), "Acesso ao menu liberado !");
    // The login controls are gone: a stray Enter neither keeps them focused nor logs in again.
    EXPECT_NE(QApplication::focusWidget(), senha);
    prompts->clear();
    // senha is hidden now; Enter on it must produce no message and leave the label as it was.
    senha->setText("x");
    QTest::keyClick(senha, Qt::Key_Return);
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(ui::find<QLabel>(win.get(), "Label457")->text(), "Acesso ao menu liberado !");
}

TEST_F(LoginTest, UnreachableContractDatabaseClosesTheWindow)
{
    const QString down = downUrl().mid(QString("http://").size());
    dbs->exec(dbs->loginDb(),
              "insert into zub_contrato (contr_id, contr_emp_nome, contr_db_endpoint, contr_emp_db_nome, "
              "contr_emp_db_user, contr_emp_db_pass, contr_mult_pagador, modo) "
              "values (3, 'Fora do ar', ?, 'nenhum', 'ninguem', 'x', 'n', 'p')",
              {down});
    addUser("longe", "lon12345", 1, "3");
    show();
    login("longe", "lon12345");
    // A contract database that cannot be reached gives this one message and hides the window,
    // unlike a failing login database.
    EXPECT_EQ(prompts->messages, QStringList{"Sem conexao com os dados...."});
    EXPECT_FALSE(win->isVisible());
    for (const char *name : kTopMenus)
        EXPECT_FALSE(offered(name)) << name;
}

TEST_F(LoginTest, UnreachableLoginDatabaseIsReportedAfterBoundedRetries)
{
    show();
    // Saved so that setSettings can restore the working login connection later.
    const zub::DbSettings good = zub::dm->my_log->settings();
    zub::dm->my_log->disconnect();
    zub::dm->my_log->setServer(downUrl().mid(QString("http://").size()));
    QElapsedTimer t;
    t.start();
    login("admin", zubtest::demoAdminPassword());
    // The retries against the down server must give up within 30 seconds.
    EXPECT_LT(t.elapsed(), 30000);
    // Exactly one error prompt and no message; the window stays visible and the contract
    // connection stays on the login database.
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->messages.join('\n').toStdString();
    EXPECT_FALSE(offered("Opes1"));
    EXPECT_EQ(contractDatabase(), dbs->loginDb());
    EXPECT_TRUE(win->isVisible());

    // Once the server is back, the same attempt goes through.
    zub::dm->my_log->setSettings(good);
    prompts->clear();
    // The same credentials go through once the settings are back, so the failed attempt left
    // nothing that blocks the next one.
    login("admin", zubtest::demoAdminPassword());
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_TRUE(offered("Opes1"));
}

} // namespace
