/*
 * Runs the users screen. Each time the screen opens, activate shows or hides the add button from
 * the session's level. The add handler turns the typed name's initials into a login and inserts it
 * with the configured initial password, only if the login is free. The change handler compares the
 * typed current password with the session's before it updates the acting user's row. Both handlers
 * run inside guard and write through dm->sqlq_log with checked-write helpers. After a password
 * change, the session and the login dataset's parameter hold the new password.
 */
#include "admin/usuarios.h"

#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/base/helpers.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "admin/admin_rules.h"
#include "admin/admin_sql.h"

namespace zub {

namespace {

const char *kSemPermissao = "Você não tem permissão para incluir usuário";
const char *kSenhaNaoConfere = "senha atual não confere";

} // namespace

TUsuarios::TUsuarios(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_inclui_user, &TUsuarios::bt_inclui_userClick);
    onClick(ui.bt_troca_senha, &TUsuarios::bt_troca_senhaClick);
}

void TUsuarios::activate()
{
    // Level 2 and above see the button, but the click handler accepts exactly kUserAdminLevel
    // only, so a level 3 user sees it and is still refused.
    if (!session().loggedIn || session().Acesso < admin_rules::kUserAdminLevel) {
        ui.bt_inclui_user->hide();
        prompts().message(QStringLiteral("Sem permissao para inclusao de usuarios..."));
    } else {
        // A later opening that finds the level met shows the button again after an earlier hide.
        ui.bt_inclui_user->show();
    }
}

void TUsuarios::bt_inclui_userClick()
{
    guard([&] {
        const Session &s = session();
        const QString nome = ui.ed_nome_user->text();
        // Only that level exactly; a name of blanks alone has no initials to log in with.
        if (!s.loggedIn || s.Acesso != admin_rules::kUserAdminLevel || nome.trimmed().isEmpty()) {
            prompts().message(QString::fromUtf8(kSemPermissao));
            return;
        }
        // A name longer than the column is refused and stays to be corrected, never cut.
        if (!acceptTypedText(ui.ed_nome_user, *dm->cds_login->fieldDef("nome")))
            return;
        // The login is the name's initials: "Maria da Silva" gives "MdS", so two people with the
        // same initials get the same login.
        const QString login = PegarInicias(nome);
        // Every new user starts with this one password from the settings, and the success message
        // below shows it.
        const QString senha = settings().initialPassword;
        const QString contr = QString::number(s.contr_id);
        const CheckedWriteTexts texts{QStringLiteral("Não conseguiu incluir usuário"),
                                      QStringLiteral("O usuário pode não ter sido incluído"),
                                      QStringLiteral("o usuário está incluído"),
                                      QStringLiteral("Tente entrar com o login ") + login +
                                          QStringLiteral(" antes de incluí-lo de novo.")};
        // The texts are what attemptCheckedInsert shows when the insert fails or its result is in
        // doubt. The column map identifies the row by nome, login, senha and id_zub_contr.
        const std::optional<int> gravadas = attemptCheckedInsert(
            texts, dm->sqlq_log, QStringLiteral("zub_user"), QStringLiteral("id_user"),
            {{"nome", nome}, {"login", login}, {"senha", senha}, {"id_zub_contr", contr}}, [&] {
                // nivel and tempo take the fixed starting values of a new user, and contr puts the
                // user in the operator's own contract.
                return dm->sqlq_log->run(QString::fromLatin1(admin_sql::kIncluiUsuario),
                                         {{"nome", nome},
                                          {"login", login},
                                          {"senha", senha},
                                          {"nivel", admin_rules::kNewUserLevel},
                                          {"contr", contr},
                                          {"tempo", admin_rules::kNewUserChangeDays}});
            });
        // An empty result ends the click here with no further message.
        if (!gravadas)
            return;
        // Zero rows means the not-exists clause found the login already taken, in any contract.
        if (*gravadas <= 0)
            prompts().message(QStringLiteral("Login ja existe.... tente outro. "));
        else
            prompts().message(QStringLiteral("Usuário incluído com sucesso. Login: ") + login +
                              QStringLiteral("  - senha: ") + senha + u' ');
    });
}

void TUsuarios::bt_troca_senhaClick()
{
    guard([&] {
        Session &s = session();
        if (!s.loggedIn) {
            prompts().message(QStringLiteral("Não Alterou senha"));
            return;
        }
        // The update targets the session's own login within its contract, so no other user's
        // password can change here.
        const QString login = s.user;
        const QString atual = s.cod;
        const QString nova = ui.ed_nova_senha->text();
        // All three must hold: the typed current password equals the session's, the two new
        // entries match, and the new one is not empty. Each failure gets the same message.
        if (ui.ed_senha_atual->text() != atual || nova != ui.ed_confirma_senha->text() || nova.isEmpty()) {
            prompts().message(QString::fromUtf8(kSenhaNaoConfere));
            return;
        }
        // The column's width: a longer password is refused and kept, never cut.
        if (!acceptTypedText(ui.ed_nova_senha, *dm->cds_login->fieldDef("senha")))
            return;
        // Exactly the acting user's row, or nothing at all.
        int gravadas = 0;
        const QString contr = QString::number(s.contr_id);
        WriteOutcome outcome = WriteOutcome::Stored;
        try {
            outcome = runCheckedUnit(
                dm->my_log,
                [&] {
                    gravadas = dm->sqlq_log->run(QString::fromLatin1(admin_sql::kTrocaSenha),
                                                 {{"senha", nova}, {"login", login}, {"contr", contr}});
                    // gravadas stays set after the throw, and the catch uses it to tell this
                    // refusal apart from a database error.
                    if (gravadas != 1)
                        throw DbError(QStringLiteral("Não Alterou senha")); // rolls the change back
                },
                [&] {
                    // The check reads back a row with this login, contract and new password.
                    return rowStored(dm->sqlq_log, QStringLiteral("zub_user"),
                                     {{"login", login}, {"id_zub_contr", contr}, {"senha", nova}});
                },
                QStringLiteral("Saia e entre de novo com a senha nova para conferir."));
        } catch (const DbError &e) {
            // No row of this user changed: the program's own refusal, said as it stands.
            if (gravadas != 1 && e.kind() == DbError::Kind::Refused && e.nativeCode() == 0)
                prompts().message(e.text());
            else
                showFailure(e.kind() == DbError::Kind::Uncertain ? QStringLiteral("A senha pode não ter sido alterada")
                                                                 : QStringLiteral("Não Alterou senha"),
                            e);
            // On any failure the session and the login parameter keep the old password.
            return;
        }
        // This outcome adds its own message before the usual success message.
        if (outcome == WriteOutcome::StoredAfterLoss)
            prompts().message(storedAfterLossMessage(QStringLiteral("a senha está alterada")));
        // The next change asks for the new password, and a later re-reading of
        // the login row (which uses the texts typed at login) still finds the user.
        dm->cds_login->setParam("senha", nova);
        // s is a reference, so the session itself now holds the new password.
        s.cod = nova;
        prompts().message(QStringLiteral("Senha alterada com sucesso ! "));
    });
}

} // namespace zub
