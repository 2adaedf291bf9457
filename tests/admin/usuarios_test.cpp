// The users screen through the main window: adding users by level and changing
// the own password, both against the login database that the login reads, and
// every hostile text pasted into its edits.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "core/kit/binders.h"
#include "core/data/fieldinput.h"
#include "core/base/helpers.h"
#include "core/data/query.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/checkedwrite.h"
#include "support/hostile.h"
#include "support/lostcommit.h"
#include "support/shellfixture.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const QString kSemPermissao = "message: Você não tem permissão para incluir usuário";
const QString kSemPermissaoAoAbrir = "message: Sem permissao para inclusao de usuarios...";
const QString kNaoConfere = "message: senha atual não confere";
const QString kAlterada = "message: Senha alterada com sucesso ! ";

class UsuariosTest : public zubtest::ShellTest {
protected:
    static void criaUsuario(const QString &login, const QString &senha, int nivel, const QString &contr = "1")
    {
        dbs->exec(dbs->loginDb(),
                  "insert into zub_user (login,nome,senha,nivel,id_zub_contr,tempo_alteracao) "
                  "values (?,?,?,?,?,1000)",
                  {login, "Teste " + login, senha, nivel, contr});
    }
    // Logs in through the login panel and opens the screen through its menu; what
    // opening it said.
    QStringList abre(const QString &login, const QString &senha)
    {
        this->login(login, senha);
        EXPECT_TRUE(session().loggedIn) << login.toStdString();
        prompts->clear();
        openScreen("Usuarios1", "pn_usuarios");
        return prompts->shown;
    }
    QLineEdit *edit(const char *name) const { return ui::find<QLineEdit>(win.get(), name); }
    QPushButton *button(const char *name) const { return ui::find<QPushButton>(win.get(), name); }
    // Brings a page of the screen to the front with a click on its tab.
    void pagina(int index)
    {
        QTabBar *bar = ui::find<QTabWidget>(win.get(), "pgc_usuarios")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(bar->currentIndex(), index);
    }
    void entra(QLineEdit *e, const QString &text, bool colar) { colar ? ui::paste(e, text) : ui::type(e, text); }
    // Types (or pastes) a name and clicks "Incluir usuário"; what was shown.
    QStringList inclui(const QString &nome, bool colar = false)
    {
        pagina(0);
        prompts->clear();
        entra(edit("ed_nome_user"), nome, colar);
        ui::click(button("bt_inclui_user"));
        return prompts->shown;
    }
    // Fills the three password edits and clicks "Trocar senha"; what was shown.
    QStringList troca(const QString &atual, const QString &nova, const QString &confirma, bool colar = false)
    {
        pagina(1);
        prompts->clear();
        entra(edit("ed_senha_atual"), atual, colar);
        entra(edit("ed_nova_senha"), nova, colar);
        entra(edit("ed_confirma_senha"), confirma, colar);
        ui::click(button("bt_troca_senha"));
        return prompts->shown;
    }
    // Users of the login database with exactly this name (no collation).
    static QList<QVariantList> comNome(const QString &nome)
    {
        QList<QVariantList> out;
        for (const QVariantList &r : dbs->rows(dbs->loginDb(), "select nome,login,senha,nivel,id_zub_contr,"
                                                               "tempo_alteracao from zub_user"))
            if (r[0].toString() == nome)
                out << r;
        return out;
    }
    static int comLogin(const QString &login)
    {
        return dbs->scalar(dbs->loginDb(), "select count(*) from zub_user where login=?", {login}).toInt();
    }
    static QString senhaGravada(const QString &login, const QString &contr = "1")
    {
        return dbs->scalar(dbs->loginDb(), "select senha from zub_user where login=? and id_zub_contr=?",
                           {login, contr})
            .toString();
    }
    static QString sucesso(const QString &login, const QString &senha)
    {
        return "message: Usuário incluído com sucesso. Login: " + login + "  - senha: " + senha + " ";
    }
};

TEST_F(UsuariosTest, Level2AddsUsersToTheLoginDatabaseWhoThenLogIn)
{
    settings().initialPassword = "p4ss01";
    EXPECT_TRUE(abre("admin", zubtest::demoAdminPassword()).isEmpty());
    EXPECT_EQ(ui::find<QTabWidget>(win.get(), "pgc_usuarios")->currentIndex(), 0);

    // One-letter and numeric names, and a name with an apostrophe and a backslash.
    const struct {
        QString nome, login;
    } casos[] = {
        {"Beatriz Lima Souza", "BLS"},
        {"X", "X"},
        {"2024", "2"},
        {"Ana D'Ávila \\ Reis", "AD\\R"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        EXPECT_EQ(inclui(c.nome), QStringList{sucesso(c.login, "p4ss01")});
        EXPECT_EQ(edit("ed_nome_user")->text(), c.nome);
        const auto rows = comNome(c.nome);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][1].toString(), c.login);
        EXPECT_EQ(rows[0][2].toString(), "p4ss01");
        EXPECT_EQ(rows[0][3].toInt(), 1);
        EXPECT_EQ(rows[0][4].toString(), "1");
        EXPECT_EQ(rows[0][5].toInt(), 1000);
        EXPECT_EQ(count("select count(*) from zub_user where login=?", {c.login}), 0);
    }

    // The same initials again: nothing written.
    EXPECT_EQ(inclui("Bruno Lopes Silva"), QStringList{"message: Login ja existe.... tente outro. "});
    EXPECT_EQ(comLogin("BLS"), 1);

    // A name longer than the column: refused where it was typed, kept, nothing written.
    const QString longo(41, u'Z');
    EXPECT_EQ(inclui(longo), QStringList{"error: Texto longo demais em Nome do usuário: no máximo 40 caracteres"});
    EXPECT_EQ(edit("ed_nome_user")->text(), longo);
    EXPECT_TRUE(isMarkedRefused(edit("ed_nome_user")));
    EXPECT_EQ(comLogin("Z"), 0);
    // Corrected, it goes in and the mark goes.
    EXPECT_EQ(inclui("Zuleica"), QStringList{sucesso("Z", "p4ss01")});
    EXPECT_FALSE(isMarkedRefused(edit("ed_nome_user")));

    // A new user logs in with the initial password.
    restart();
    login("BLS", "p4ss01");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
    EXPECT_TRUE(session().loggedIn);
    EXPECT_EQ(session().Acesso, 1);
}

TEST_F(UsuariosTest, OnlyLevel2MayAddUsers)
{
    criaUsuario("niv1", "n1senha", 1);
    criaUsuario("niv3", "n3senha", 3);
    const struct {
        QString login, senha;
        bool avisoAoAbrir; // level below 2: told each time the screen opens, no button
    } casos[] = {
        {"escr", zubtest::demoOfficePassword(), true},
        {"niv1", "n1senha", true},
        {"niv3", "n3senha", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.login.toStdString());
        restart();
        const QStringList aviso = c.avisoAoAbrir ? QStringList{kSemPermissaoAoAbrir} : QStringList{};
        EXPECT_EQ(abre(c.login, c.senha), aviso);
        EXPECT_EQ(button("bt_inclui_user")->isHidden(), c.avisoAoAbrir);
        prompts->clear();
        openScreen("Historicodeverses1", "pn_versao");
        openScreen("Usuarios1", "pn_usuarios");
        EXPECT_EQ(prompts->shown, aviso);
        if (!c.avisoAoAbrir) {
            // Level 3 sees the button and is refused.
            EXPECT_EQ(inclui("Quem Nao Pode"), QStringList{kSemPermissao});
            EXPECT_TRUE(comNome("Quem Nao Pode").isEmpty());
        }
        // The password page stays usable.
        pagina(1);
        EXPECT_TRUE(edit("ed_senha_atual")->isVisible());
    }

    // Level 2 with an empty name, or blanks alone.
    restart();
    abre("admin", zubtest::demoAdminPassword());
    for (const QString nome : {"", "   "})
        EXPECT_EQ(inclui(nome), QStringList{kSemPermissao});
    EXPECT_EQ(dbs->scalar(dbs->loginDb(), "select count(*) from zub_user where trim(login)=''").toInt(), 0);
}

TEST_F(UsuariosTest, PasswordChangeTakesEffectAtLoginAndForTheNextChange)
{
    // The same login in another contract must stay untouched.
    criaUsuario("troca", "velha12", 0, "1");
    criaUsuario("troca", "outra99", 0, "2");
    EXPECT_EQ(abre("troca", "velha12"), QStringList{kSemPermissaoAoAbrir});
    for (const char *n : {"ed_senha_atual", "ed_nova_senha", "ed_confirma_senha"})
        EXPECT_EQ(edit(n)->echoMode(), QLineEdit::Password) << n;

    EXPECT_EQ(troca("errada", "nova123", "nova123"), QStringList{kNaoConfere});
    EXPECT_EQ(troca("velha12", "nova123", "nova124"), QStringList{kNaoConfere});
    EXPECT_EQ(troca("velha12", "", ""), QStringList{kNaoConfere});
    EXPECT_EQ(troca("velha12", "123456789", "123456789"),
              QStringList{"error: Texto longo demais em Nova Senha: no máximo 8 caracteres"});
    EXPECT_EQ(edit("ed_nova_senha")->text(), "123456789");
    EXPECT_EQ(senhaGravada("troca"), "velha12");

    EXPECT_EQ(troca("velha12", "nova123", "nova123"), QStringList{kAlterada});
    EXPECT_EQ(senhaGravada("troca", "1"), "nova123");
    EXPECT_EQ(senhaGravada("troca", "2"), "outra99");
    EXPECT_EQ(session().cod, "nova123");
    // The password edits keep their text.
    EXPECT_EQ(edit("ed_confirma_senha")->text(), "nova123");
    // Reading the login row again (as the production delete does) still finds the user.
    dm->cds_login->open();
    EXPECT_EQ(dm->cds_login->recordCount(), 1);

    // The second change asks for the password set by the first one, and works
    // also when the server dropped the login connection meanwhile.
    {
        QSqlQuery q = runSql(dm->my_log, "select connection_id()", {});
        ASSERT_TRUE(q.next());
        dbs->exec(dbs->loginDb(), QString("kill %1").arg(q.value(0).toLongLong()));
    }
    EXPECT_EQ(troca("velha12", "terc8888", "terc8888"), QStringList{kNaoConfere});
    EXPECT_EQ(troca("nova123", "terc8888", "terc8888"), QStringList{kAlterada});
    EXPECT_EQ(senhaGravada("troca"), "terc8888");

    // At the next start only the new password logs in.
    restart();
    login("troca", "nova123");
    EXPECT_EQ(prompts->messages, QStringList{"Usúario ou senha incorreto , ou inexistente"});
    EXPECT_EQ(abre("troca", "terc8888"), QStringList{kSemPermissaoAoAbrir});

    // The row vanished meanwhile: nothing is written and nothing claims success.
    dbs->exec(dbs->loginDb(), "delete from zub_user where login='troca' and id_zub_contr='1'");
    EXPECT_EQ(troca("terc8888", "quarta1", "quarta1"), QStringList{"message: Não Alterou senha"});
    EXPECT_EQ(session().cod, "terc8888");
    EXPECT_EQ(dm->cds_login->text("senha"), "terc8888");
}

// The answer to a commit lost: the new user and the new password are read
// back, said stored and taken as such; a user is never added twice.
TEST_F(UsuariosTest, WritesWhoseCommitAnswerIsLostAreToldAsStored)
{
    settings().initialPassword = "p4ss01";
    EXPECT_TRUE(abre("admin", zubtest::demoAdminPassword()).isEmpty());
    {
        zubtest::LostCommit lost({"insert into zub_user", true});
        EXPECT_EQ(inclui("Beatriz Lima Souza"),
                  (QStringList{"message: " + storedAfterLossMessage("o usuário está incluído"), sucesso("BLS", "p4ss01")}));
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(comLogin("BLS"), 1);
    {
        zubtest::LostCommit lost({"update zub_user", true});
        EXPECT_EQ(troca(zubtest::demoAdminPassword(), "nova123", "nova123"),
                  (QStringList{"message: " + storedAfterLossMessage("a senha está alterada"), kAlterada}));
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(senhaGravada("admin"), "nova123");
    EXPECT_EQ(session().cod, "nova123");
}

// Every hostile text pasted into the name of a new user and into the three
// password edits: stored exactly as pasted, or refused with the rule's message
// and kept in the edit; never cut, never a success after a refusal.
TEST_F(UsuariosTest, PastedTextsAreStoredExactlyOrRefusedAndKept)
{
    const QString inicial = settings().initialPassword;
    abre("admin", zubtest::demoAdminPassword());
    QString atual = QString::fromLatin1(zubtest::demoAdminPassword());
    for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
        SCOPED_TRACE(h.what);
        // The name of a new user; its login is made of the initials.
        const QString login = PegarInicias(h.text);
        const bool cabe = characterCount(h.text) <= 40;
        const bool tomado = cabe && comLogin(login) > 0;
        const QStringList visto = inclui(h.text, true);
        EXPECT_EQ(edit("ed_nome_user")->text(), h.text);
        if (!cabe) {
            EXPECT_EQ(visto, QStringList{"error: Texto longo demais em Nome do usuário: no máximo 40 caracteres"});
            EXPECT_TRUE(isMarkedRefused(edit("ed_nome_user")));
            EXPECT_TRUE(comNome(h.text).isEmpty());
        } else if (tomado) {
            EXPECT_EQ(visto, QStringList{"message: Login ja existe.... tente outro. "});
            EXPECT_TRUE(comNome(h.text).isEmpty());
        } else {
            EXPECT_EQ(visto, QStringList{sucesso(login, inicial)});
            const auto rows = comNome(h.text);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0][1].toString(), login);
        }

        // Pasted as the current password, it is only compared.
        EXPECT_EQ(troca(h.text, "outra1", "outra1", true), QStringList{kNaoConfere});
        EXPECT_EQ(senhaGravada("admin"), atual);
        // Pasted as the new password and its confirmation.
        const QStringList trocada = troca(atual, h.text, h.text, true);
        EXPECT_EQ(edit("ed_nova_senha")->text(), h.text);
        EXPECT_EQ(edit("ed_confirma_senha")->text(), h.text);
        if (characterCount(h.text) <= 8) {
            EXPECT_EQ(trocada, QStringList{kAlterada});
            EXPECT_EQ(senhaGravada("admin"), h.text);
            atual = h.text;
        } else {
            EXPECT_EQ(trocada, QStringList{"error: Texto longo demais em Nova Senha: no máximo 8 caracteres"});
            EXPECT_TRUE(isMarkedRefused(edit("ed_nova_senha")));
            EXPECT_EQ(senhaGravada("admin"), atual);
        }
    }
}

} // namespace
