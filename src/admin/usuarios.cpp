#include "admin/usuarios.h"

#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/dbmessages.h"
#include "core/base/helpers.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/u_dm.h"

namespace zub {

namespace {

// Inserts the user only when no user of any contract has that login yet, in
// one statement, so that two operators adding the same initials cannot both
// succeed. The values come from dual: a derived table would give its columns
// the values as names, which collide for one-letter and numeric names.
const char *kIncluiUsuario =
    "insert into zub_user (nome,login,senha,nivel,id_zub_contr,tempo_alteracao) "
    "select :nome,:login,:senha,1,:contr,1000 from dual "
    "where not exists (select 1 from zub_user where login=:login)";

// The own password, within the own contract.
const char *kTrocaSenha = "update zub_user set senha=:senha where login=:login and id_zub_contr=:contr";

const char *kSemPermissao = "Você não tem permissão para incluir usuário";
const char *kSenhaNaoConfere = "senha atual não confere";

// The logged-in user's row, when there is one.
ClientDataSet *operador()
{
    ClientDataSet *lg = dm ? dm->cds_login : nullptr;
    return lg && lg->isActive() && lg->recNo() >= 0 ? lg : nullptr;
}

} // namespace

TUsuarios::TUsuarios(QWidget *parent) : Screen(QStringLiteral("pn_usuarios"), QStringLiteral("Usuários"), parent)
{
    ui.setupUi(this);
    connect(ui.bt_inclui_user, &QPushButton::clicked, this, &TUsuarios::bt_inclui_userClick);
    connect(ui.bt_troca_senha, &QPushButton::clicked, this, &TUsuarios::bt_troca_senhaClick);
}

void TUsuarios::activate()
{
    ClientDataSet *lg = operador();
    const int nivel = lg ? lg->asInteger("nivel") : 0;
    if (nivel < 2) {
        ui.bt_inclui_user->hide();
        prompts().message(QStringLiteral("Sem permissao para inclusao de usuarios..."));
    } else {
        ui.bt_inclui_user->show();
    }
}

void TUsuarios::bt_inclui_userClick()
{
    guard([&] {
        ClientDataSet *lg = operador();
        const QString nome = ui.ed_nome_user->text();
        // Only level 2 exactly; a name of blanks alone has no initials to log in with.
        if (!lg || lg->text("nivel") != QLatin1String("2") || nome.trimmed().isEmpty()) {
            prompts().message(QString::fromUtf8(kSemPermissao));
            return;
        }
        // A name longer than the column is refused and stays to be corrected, never cut.
        if (!acceptTypedText(ui.ed_nome_user, *lg->fieldDef("nome")))
            return;
        const QString login = PegarInicias(nome);
        const QString senha = settings().initialPassword;
        int gravadas = 0;
        try {
            gravadas = dm->sqlq_log->run(QString::fromLatin1(kIncluiUsuario),
                                         {{"nome", nome},
                                          {"login", login},
                                          {"senha", senha},
                                          {"contr", QString::number(lg->asInteger("contr_id"))}});
        } catch (const DbError &e) {
            prompts().message(QStringLiteral("Não conseguiu incluir usuário\n") + friendlyDbMessage(e));
            return;
        }
        if (gravadas <= 0)
            prompts().message(QStringLiteral("Login ja existe.... tente outro. "));
        else
            prompts().message(QStringLiteral("Usuário incluído com sucesso. Login: ") + login +
                              QStringLiteral("  - senha: ") + senha + u' ');
    });
}

void TUsuarios::bt_troca_senhaClick()
{
    guard([&] {
        ClientDataSet *lg = operador();
        if (!lg) {
            prompts().message(QStringLiteral("Não Alterou senha"));
            return;
        }
        const QString login = lg->text("login");
        const QString atual = lg->text("senha");
        const QString nova = ui.ed_nova_senha->text();
        if (ui.ed_senha_atual->text() != atual || nova != ui.ed_confirma_senha->text() || nova.isEmpty()) {
            prompts().message(QString::fromUtf8(kSenhaNaoConfere));
            return;
        }
        // The column's width: a longer password is refused and kept, never cut.
        if (!acceptTypedText(ui.ed_nova_senha, *lg->fieldDef("senha")))
            return;
        // Exactly the acting user's row, or nothing at all.
        int gravadas = 0;
        try {
            runUnit(dm->my_log, [&] {
                gravadas = dm->sqlq_log->run(QString::fromLatin1(kTrocaSenha),
                                             {{"senha", nova}, {"login", login}, {"contr", lg->text("id_zub_contr")}});
                if (gravadas != 1)
                    throw DbError(QStringLiteral("Não Alterou senha")); // rolls the change back
            });
        } catch (const DbError &e) {
            prompts().message(gravadas != 1 && e.kind() == DbError::Kind::Refused && e.nativeCode() == 0
                                  ? e.text()
                                  : QStringLiteral("Não Alterou senha\n") + friendlyDbMessage(e));
            return;
        }
        // The logged-in row takes the new password, so that the next change asks
        // for it and a later re-reading of the row (which uses these parameters)
        // still finds the user. The row is never written back from here.
        lg->setReadOnly(false);
        try {
            lg->setValue("senha", nova);
            lg->post();
        } catch (...) {
            lg->setReadOnly(true);
            throw;
        }
        lg->setReadOnly(true);
        lg->setParam("senha", nova);
        session().cod = nova;
        prompts().message(QStringLiteral("Senha alterada com sucesso ! "));
    });
}

} // namespace zub
