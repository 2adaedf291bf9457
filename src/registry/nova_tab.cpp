#include "registry/nova_tab.h"

#include "core/data/dberror.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "registry/price_table.h"

namespace zub {

namespace pt = price_table;

namespace {

// The login of the user acting now, as the copy records it in criador.
QString actingLogin() { return session().user; }

} // namespace

TNovaTab::TNovaTab(QWidget *parent)
    : Screen(parent)
{
    ui.setupUi(this);
    onClick(ui.bt_cria_comp, &TNovaTab::bt_cria_compClick);
}

void TNovaTab::activate()
{
    // Without a newest month the month shown before stays the one to copy from.
    const QDate newest = pt::newestCompetence();
    if (newest.isValid())
        ui.dtp_comp_velha->setDate(newest);
    ui.dtp_comp_nova->setDate(pt::firstOfNextMonth(ui.dtp_comp_velha->date()));
}

void TNovaTab::bt_cria_compClick()
{
    const QDate source = ui.dtp_comp_velha->date();
    const QDate target = ui.dtp_comp_nova->date();
    const QString O = pt::monthText(source);
    const QString N = pt::monthText(target);

    // Does the new month already have a table?
    bool exists = false;
    if (!attempt(QStringLiteral("Não foi possível saber se existe ou não tabela com a competencia pretendida de ser criada"),
                 [&] { exists = pt::monthHasTable(dm->sqlq_zub, target); }))
        return;
    if (N == O) {
        prompts().message(QStringLiteral("Escolha uma competência diferente da competencia da velha. "));
        return;
    }
    // Copying an empty month would report a table that was never made, and a
    // replacement would leave the new month empty.
    if (pt::sourceRows(dm->sqlq_zub, source) == 0) {
        prompts().message(QStringLiteral("Não existem procedimentos para copiar na competencia ") + O);
        return;
    }

    // Each copy tells what is stored, also when the answer to its commit was
    // lost; true when a first creation found the month's table stored
    // meanwhile by another office (nothing written).
    const auto copyInto = [&](pt::CopyMode mode, const QString &failed, const QString &done) {
        const CheckedWriteTexts texts{failed,
                                      QStringLiteral("A tabela da competencia ") + N +
                                          QStringLiteral(" pode não ter sido copiada"),
                                      QStringLiteral("a tabela da competencia ") + N + QStringLiteral(" está copiada"),
                                      QString()};
        bool taken = false;
        if (attemptChecked(texts, [&] {
                const pt::CopyResult r = pt::copyMonth(dm->sqlq_zub, mode, source, target,
                                                       mode == pt::CopyMode::Create ? QString() : actingLogin());
                taken = r.monthTaken;
                return r.outcome;
            }) &&
            !taken)
            prompts().message(done);
        return taken;
    };
    // A table another office makes between the look above and the copy is
    // found by the copy itself: the month is then one that has a table.
    if (!exists && !copyInto(pt::CopyMode::Create, QStringLiteral("Nao foi possivel criar a competencia de ") + N,
                             QStringLiteral("Tabela da competencia ") + N + QStringLiteral(" CRIADA com sucesso !")))
        return;

    const int answer = dlg3bt(
        QStringLiteral("Deseja SUBSTITUIR a competencia que já existe, INCLUIR na que já existe ou CANCELAR"),
        QStringLiteral("Já existe esta competência !"), QStringLiteral("Substituir"), QStringLiteral("Cancelar"),
        QStringLiteral("Incluir"));
    if (answer == mrYes)
        copyInto(pt::CopyMode::Replace,
                 QStringLiteral("Não foi possível substituir completamente os dados da nova competencia"),
                 QStringLiteral("Tabela da competencia ") + N + QStringLiteral(" SUBSTITUIDA com sucesso !"));
    else if (answer == mrNo)
        copyInto(pt::CopyMode::Include, QStringLiteral("Nao foi possivel incluir os dados nessa competencia de ") + N,
                 QStringLiteral("Dados INCLUIDOS NA tabela de competencia ") + N + QStringLiteral(" com sucesso !"));
}

} // namespace zub
