// The users screen: adding users by level and changing the own password, both
// against the login database that the login reads.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <QLineEdit>
#include <QPushButton>

#include "core/session.h"
#include "core/settings.h"
#include "core/usuarios.h"
#include "core/query.h"
#include "support/dmfixture.h"

using namespace zub;
using zubtest::DmTest;

namespace {

class UsuariosTest : public DmTest {
protected:
    // Writes a user straight into the login database, without the screen, with tempo_alteracao
    // 1000 and contract "1" unless told otherwise.
    static void criaUsuario(const QString &login, const QString &senha, int nivel, const QString &contr = "1")
    {
        dbs->exec(dbs->loginDb(),
                  "insert into zub_user (login,nome,senha,nivel,id_zub_contr,tempo_alteracao) "
                  "values (?,?,?,?,?,1000)",
                  {login, "Teste " + login, senha, nivel, contr});
    }

    // Counts rows for a login across every contract.
    static int usuarios(const QString &login)
    {
        return dbs->scalar(dbs->loginDb(), "select count(*) from zub_user where login=?", {login}).toInt();
    }

    // Reads the stored password for one login in one contract, since the same login may exist in
    // several.
    static QString senhaGravada(const QString &login, const QString &contr)
    {
        return dbs->scalar(dbs->loginDb(), "select senha from zub_user where login=? and id_zub_contr=?",
                           {login, contr})
            .toString();
    }

    // Finds a widget of the screen by its object name. It returns null if the name is absent.
    template <typename T> T *w(const char *name) { return tela.findChild<T *>(QString::fromLatin1(name)); }

    TUsuarios tela;
};

TEST_F(UsuariosTest, Level2AddsUsersToTheLoginDatabaseWhoThenLogIn)
{
    // New users get this initial password, which appears both in the message and in the row.
    settings().initialPassword = "p4ss01";
    ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
    tela.activate();
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_FALSE(w<QPushButton>("bt_inclui_user")->isHidden());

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
        prompts->clear();
        w<QLineEdit>("ed_nome_user")->setText(c.nome);
        w<QPushButton>("bt_inclui_user")->click();
        ASSERT_EQ(prompts->messages,
                  QStringList{"Usuário incluído com sucesso. Login: " + c.login + "  - senha: p4ss01 "});
        EXPECT_EQ(w<QLineEdit>("ed_nome_user")->text(), c.nome);
        const auto rows = dbs->rows(dbs->loginDb(),
                                    "select nome,senha,nivel,id_zub_contr,tempo_alteracao from zub_user "
                                    "where login=?",
                                    {c.login});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toString(), c.nome);
        EXPECT_EQ(rows[0][1].toString(), "p4ss01");
        // New users are written at level 1, in contract "1", with tempo_alteracao 1000.
        EXPECT_EQ(rows[0][2].toInt(), 1);
        EXPECT_EQ(rows[0][3].toString(), "1");
        EXPECT_EQ(rows[0][4].toInt(), 1000);
        EXPECT_EQ(count("select count(*) from zub_user where login=?", {c.login}), 0);

        // Each new user must log in with the initial password at level 1. The test then goes back
        // to admin for the next case.
        EXPECT_TRUE(loginAs(c.login, "p4ss01"));
        EXPECT_EQ(dm->cds_login->asInteger("nivel"), 1);
        ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
    }

    // The same initials again: nothing written.
    prompts->clear();
    // These initials are again BLS, already taken by the first case, so the inclusion is refused
    // and the count stays at one.
    w<QLineEdit>("ed_nome_user")->setText("Bruno Lopes Silva");
    w<QPushButton>("bt_inclui_user")->click();
    EXPECT_EQ(prompts->messages, QStringList{"Login ja existe.... tente outro. "});
    EXPECT_EQ(usuarios("BLS"), 1);

    // A name longer than the column: refused by the database, reported, nothing written.
    prompts->clear();
    // Forty-one Z's give the login Z; the name is too long for the column, so no row with that
    // login may exist afterwards.
    w<QLineEdit>("ed_nome_user")->setText(QString(41, u'Z'));
    w<QPushButton>("bt_inclui_user")->click();
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].startsWith("Não conseguiu incluir usuário")) << prompts->messages[0].toStdString();
    EXPECT_EQ(usuarios("Z"), 0);
}

TEST_F(UsuariosTest, OnlyLevel2MayAddUsers)
{
    criaUsuario("niv1", "n1senha", 1);
    criaUsuario("niv3", "n3senha", 3);
    const QString semPermissao = "Você não tem permissão para incluir usuário";
    const struct {
        QString login, senha;
        bool avisoAoAbrir; // level below 2: told when the screen opens, button hidden
    } casos[] = {
        {"escr", zubtest::demoOfficePassword(), true},
        {"niv1", "n1senha", true},
        {"niv3", "n3senha", false},
    };
    // Users below level 2 are warned when the screen opens and see no button. Level 3 gets no
    // warning. All three are refused with the same message when they click anyway.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.login.toStdString());
        ASSERT_TRUE(loginAs(c.login, c.senha));
        prompts->clear();
        tela.activate();
        EXPECT_EQ(prompts->messages,
                  c.avisoAoAbrir ? QStringList{"Sem permissao para inclusao de usuarios..."} : QStringList{});
        EXPECT_EQ(w<QPushButton>("bt_inclui_user")->isHidden(), c.avisoAoAbrir);

        prompts->clear();
        w<QLineEdit>("ed_nome_user")->setText("Quem Nao Pode");
        w<QPushButton>("bt_inclui_user")->click();
        EXPECT_EQ(prompts->messages, QStringList{semPermissao});
        EXPECT_EQ(usuarios("QNP"), 0);
    }

    // Level 2 with an empty name, or blanks alone.
    ASSERT_TRUE(loginAs("admin", zubtest::demoAdminPassword()));
    tela.activate();
    // Even at level 2, an empty or blank name gets the permission message. No row with a blank
    // login may be written.
    for (const QString nome : {"", "   "}) {
        prompts->clear();
        w<QLineEdit>("ed_nome_user")->setText(nome);
        w<QPushButton>("bt_inclui_user")->click();
        EXPECT_EQ(prompts->messages, QStringList{semPermissao});
    }
    EXPECT_EQ(dbs->scalar(dbs->loginDb(), "select count(*) from zub_user where trim(login)=''").toInt(), 0);
}

TEST_F(UsuariosTest, PasswordChangeTakesEffectAtLoginAndForTheNextChange)
{
    // The same login in another contract must stay untouched.
    criaUsuario("troca", "velha12", 0, "1");
    criaUsuario("troca", "outra99", 0, "2");
    ASSERT_TRUE(loginAs("troca", "velha12"));
    tela.activate();
    for (const char *n : {"ed_senha_atual", "ed_nova_senha", "ed_confirma_senha"})
        EXPECT_EQ(w<QLineEdit>(n)->echoMode(), QLineEdit::Password) << n;

    auto troca = [&](const QString &atual, const QString &nova, const QString &confirma) {
        prompts->clear();
        w<QLineEdit>("ed_senha_atual")->setText(atual);
        w<QLineEdit>("ed_nova_senha")->setText(nova);
        w<QLineEdit>("ed_confirma_senha")->setText(confirma);
        w<QPushButton>("bt_troca_senha")->click();
        return prompts->messages;
    };
    const QStringList naoConfere{"senha atual não confere"};
    const QStringList alterada{"Senha alterada com sucesso ! "};

    // A wrong current password, a confirmation that differs and an empty new password all give the
    // same message, and nothing is stored.
    EXPECT_EQ(troca("errada", "nova123", "nova123"), naoConfere);
    EXPECT_EQ(troca("velha12", "nova123", "nova124"), naoConfere);
    EXPECT_EQ(troca("velha12", "", ""), naoConfere);
    // Nine characters exceed the limit of eight, so this password is refused even though both
    // fields agree.
    EXPECT_EQ(troca("velha12", "123456789", "123456789"),
              QStringList{"A nova senha deve ter no máximo 8 caracteres."});
    EXPECT_EQ(senhaGravada("troca", "1"), "velha12");

    EXPECT_EQ(troca("velha12", "nova123", "nova123"), alterada);
    EXPECT_EQ(senhaGravada("troca", "1"), "nova123");
    EXPECT_EQ(senhaGravada("troca", "2"), "outra99");
    // Besides the row, the session's cod and the loaded login record take the new password, so a
    // later change checks against it.
    EXPECT_EQ(session().cod, "nova123");
    EXPECT_EQ(dm->cds_login->text("senha"), "nova123");
    // Reading the login row again (as the production delete does) still finds the user.
    dm->cds_login->open();
    EXPECT_EQ(dm->cds_login->recordCount(), 1);

    // The second change asks for the password set by the first one, and works
    // also when the server dropped the login connection meanwhile.
    {
        // Kills this test's login connection on the server by its own connection id. The next
        // change must then work over a dropped connection.
        QSqlQuery q = runSql(dm->my_log, "select connection_id()", {});
        ASSERT_TRUE(q.next());
        dbs->exec(dbs->loginDb(), QString("kill %1").arg(q.value(0).toLongLong()));
    }
    // The first password no longer counts as current after it was changed.
    EXPECT_EQ(troca("velha12", "terc8888", "terc8888"), naoConfere);
    EXPECT_EQ(troca("nova123", "terc8888", "terc8888"), alterada);
    EXPECT_EQ(senhaGravada("troca", "1"), "terc8888");

    EXPECT_FALSE(loginAs("troca", "nova123"));
    EXPECT_TRUE(loginAs("troca", "terc8888"));

    // The row vanished meanwhile: nothing is written and nothing claims success.
    dbs->exec(dbs->loginDb(), "delete from zub_user where login='troca' and id_zub_contr='1'");
    // With the row gone, the change reports that nothing changed, and the session and login record
    // keep the previous password.
    EXPECT_EQ(troca("terc8888", "quarta1", "quarta1"), QStringList{"Não Alterou senha"});
    EXPECT_EQ(session().cod, "terc8888");
    EXPECT_EQ(dm->cds_login->text("senha"), "terc8888");
}

} // namespace
