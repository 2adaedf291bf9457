#include "payout/system_invoices.h"

#include <QSqlQuery>

#include "core/base/helpers.h"
#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/checkedwrite.h"
#include "core/data/connection.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "core/data/unitlock.h"
#include "core/kit/attempt.h"
#include "payout/deposit_run.h"
#include "payout/payout_rules.h"
#include "payout/payout_sql.h"
#include "payout/run_outputs.h"

namespace zub {

namespace {

namespace sql = payout_sql;

// An amount of the list as a number; NULL when the list has none.
QVariant amount(const ClientDataSet::RowRef &row, const char *field)
{
    const QString text = row.text(field).trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = parseMysqlFormat(text, &ok);
    if (!ok)
        throw DbError(QStringLiteral("valor inválido em %1: %2").arg(QString::fromLatin1(field), text));
    return v;
}

// How a launch ended: the invoices it launched, or that it launched none and
// why; those found launched before, those whose fate is not known and those
// that failed are counted apart (the last two are told one by one after it).
QString launchSummary(int listed, int launched, int keptBefore, int failed, int unknown)
{
    if (listed == 0)
        return QStringLiteral("Nenhuma nota foi lançada: a lista de depósitos não tem notas de empresas do grupo.");
    QStringList why;
    if (keptBefore > 0)
        why << QStringLiteral("%1 já estava(m) lançada(s) e foi(ram) mantida(s), com os seus lançamentos")
                   .arg(keptBefore);
    if (unknown > 0)
        why << QStringLiteral("de %1 não se sabe se foi(ram) lançada(s) (veja a seguir)").arg(unknown);
    if (failed > 0)
        why << QStringLiteral("%1 não foi(ram) lançada(s) (veja a seguir)").arg(failed);
    QString head = launched > 0  ? QStringLiteral("%1 nota(s) lançada(s)").arg(launched)
                   : unknown > 0 ? QStringLiteral("Nenhuma nota lançada com certeza")
                                 : QStringLiteral("Nenhuma nota foi lançada");
    if (!why.isEmpty())
        head += (launched > 0 ? QStringLiteral("; ") : QStringLiteral(": ")) + why.join(QStringLiteral("; "));
    return head + u'.';
}

} // namespace

QString systemInvoiceLockKey(const QVariantMap &values)
{
    return QStringLiteral("notas-sistema/%1/%2")
        .arg(values.value("id_tomad").toInt())
        .arg(values.value("mes_ini").toDate().toString(QStringLiteral("yyyy-MM")));
}

SystemInvoice SystemInvoice::fromRow(const ClientDataSet::RowRef &row, const DepositParams &params,
                                     const QVariantMap &shared)
{
    SystemInvoice inv;
    inv.company = row.text("r_social_zub");
    inv.linkOne = row.text("pag_exige_lanc_ind") == QLatin1String("s");
    QVariantMap &v = inv.values;
    v = shared;
    v.insert("id_prest", row.value("id_prest"));
    v.insert("nome_prest", row.value("r_social_zub"));
    v.insert("bru_nota", amount(row, "nota"));
    v.insert("ir_nota", amount(row, "ir"));
    v.insert("pis_nota", amount(row, "pis"));
    v.insert("cofins_nota", amount(row, "cofins"));
    v.insert("cssll_nota", amount(row, "cssll"));
    v.insert("liquido_nota", amount(row, "liquido_nota"));
    v.insert("descricao_nota",
             QStringLiteral("Serviços médicos prestados em: ") + params.place(0) + QStringLiteral(" - por: ") +
                 row.text("nome"));
    v.insert("gera_cred_pis_cof", row.value("abate_pis_cof"));
    v.insert("prest_end", row.value("end_prest"));
    v.insert("prest_muni", row.value("mun_prest"));
    v.insert("prest_cnpj", row.value("cnpj_prest"));
    v.insert("prest_tipo_iss", row.value("tipo_iss"));
    v.insert("id_nome", row.value("id_nome"));
    v.insert("zub_dif", row.value("zub_dif"));
    return inv;
}

LaunchedInvoice launchSystemInvoice(const SystemInvoice &invoice)
{
    const QVariantMap &v = invoice.values;
    if (v.value("id_prest").isNull())
        throw DbError(QStringLiteral("a lista não traz o código da empresa"));
    int id = 0;
    bool inserted = false;
    const auto body = [&] {
        inserted = false; // a unit repeated after a rollback looks again
        // The lock of the payer's month first: a second program launching it
        // waits here and then sees what the first one stored.
        lockForUnit(dm->my_conexao_med, systemInvoiceLockKey(v),
                    QStringLiteral("As notas deste pagador e mês estão sendo lançadas em outro computador. Lance-as "
                                   "de novo quando o lançamento terminar."));
        QSqlQuery found = dm->sqlq_zub->read(QString::fromLatin1(sql::kSystemInvoiceFind), v);
        if (found.next()) {
            id = found.value(0).toInt();
        } else {
            dm->sqlq_zub->run(QString::fromLatin1(sql::kSystemInvoiceInsert), v);
            id = dm->sqlq_zub->lastInsertId().toInt();
            inserted = true;
        }
        QVariantMap link = v;
        link.insert("id_cont", id);
        dm->sqlq_zub->run(QString::fromLatin1(invoice.linkOne ? sql::kSystemInvoiceLinkOne : sql::kSystemInvoiceLinkAll),
                          link);
    };
    // The invoice and its links are one unit: the invoice found by its keys
    // with this id, and a production row pointing to it, mean both are stored.
    const auto isStored = [&] {
        QSqlQuery found = dm->sqlq_zub->read(QString::fromLatin1(sql::kSystemInvoiceFind), v);
        return found.next() && found.value(0).toInt() == id &&
               rowStored(dm->sqlq_zub, QStringLiteral("zubernacolo"), {{"zub_id_nota", id}});
    };
    const WriteOutcome o = runCheckedUnit(
        dm->my_conexao_med, body, isStored,
        QStringLiteral("Lance as notas de novo para conferir: uma nota já gravada é encontrada e não se repete."));
    return {id, inserted, o};
}

bool launchSystemInvoices(const SystemInvoiceInput &in)
{
    // From the click on the launch counts as running: the window does not close
    // and the program is not replaced while the access log waits for the
    // public address or while the questions wait for the user.
    const LongRun running;
    const DepositResult *result = resultFor(QStringLiteral("lançar as notas"));
    if (!result)
        return false;
    const DepositParams &params = result->params;
    logOutput(in.event, params);
    if (payout_rules::isGroupFirm(params.payer.id)) {
        prompts().message(QStringLiteral("Nao serao lancadas notas .... "));
        return false;
    }
    // The invoices are launched for one request date: their production rows
    // are found by it.
    if (!params.requestDate || *params.requestDate == kNoRequestDate) {
        prompts().message(QStringLiteral("As notas não foram lançadas: a lista de depósitos foi gerada sem data de "
                                         "solicitação. Marque a data de solicitação, escolha-a e gere a lista de "
                                         "novo."));
        return false;
    }
    prompts().message(QStringLiteral("agora os lancamentos de notas administradas"));

    // What every invoice of the launch shares: the payer, the place, the month,
    // the request date, the competence and the user.
    QVariantMap shared{{"id_tomad", params.payer.id},
                       {"pagador", QString::number(params.payer.id)},
                       {"mes_ini", firstOfMonth(params.workDate)},
                       {"mes_fim", firstOfNextMonth(params.workDate)},
                       {"dt_trab", params.workDate},
                       {"loc1", params.place(0)},
                       {"dt_solic", *params.requestDate},
                       {"compet_cont", in.competence},
                       {"login", session().user}};
    if (!attempt(QStringLiteral("As notas não foram lançadas"), [&] {
            QSqlQuery payer =
                dm->sqlq_zub->read(QString::fromLatin1(sql::kPayerAddress), {{"id_prest", params.payer.id}});
            const bool found = payer.next();
            shared.insert("tomad_end", found ? payer.value("end_prest") : QVariant());
            shared.insert("tomad_muni", found ? payer.value("mun_prest") : QVariant());
            shared.insert("tomad_cnpj", found ? payer.value("cnpj_prest") : QVariant());
            shared.insert("tomad_tipo_iss", found ? payer.value("tipo_iss") : QVariant());
            shared.insert("loc_trabalhos", readPlace(params.place(0)).id_local);
        }))
        return false;

    const ClientDataSet *list = DepositResult::list(kGroupCompanies);
    const int count = list && list->isActive() ? list->recordCount() : 0;
    QStringList failures, uncertain, foundStored;
    int launched = 0, keptBefore = 0;
    {
        LongRunScope scope(in.view);
        scope.step(QStringLiteral("Lançando %1 nota(s).. ").arg(count), count);
        bool stopped = false;
        for (int r = 0; r < count; ++r) {
            const QString company = list->textAt(r, QStringLiteral("r_social_zub"));
            if (stopped) {
                failures << company + QStringLiteral(": não lançada");
            } else {
                try {
                    const LaunchedInvoice l =
                        launchSystemInvoice(SystemInvoice::fromRow(list->rowAt(r), params, shared));
                    ++(l.inserted ? launched : keptBefore);
                    if (l.outcome == WriteOutcome::StoredAfterLoss)
                        foundStored << QStringLiteral("a nota de %1 está gravada, com os seus lançamentos").arg(company);
                } catch (const DbError &e) {
                    const bool unknown = e.kind() == DbError::Kind::Uncertain;
                    (unknown ? uncertain : failures) << company + QStringLiteral(": ") + e.text();
                    // Without the connection, or with the month launched elsewhere, the rest waits.
                    stopped = unknown || e.connectionLost() || e.kind() == DbError::Kind::Busy;
                }
            }
            scope.advance();
        }
    }
    prompts().message(QStringLiteral("Lancamento de notas encerrado !\n") +
                      launchSummary(count, launched, keptBefore, int(failures.size()), int(uncertain.size())));
    if (!foundStored.isEmpty())
        prompts().message(storedAfterLossMessage(foundStored.join(QStringLiteral("; "))));
    if (!uncertain.isEmpty())
        prompts().error(QStringLiteral("Notas que podem não ter sido lançadas:\n") + uncertain.join(u'\n'));
    if (!failures.isEmpty())
        prompts().error(QStringLiteral("Notas não lançadas (nada foi gravado para elas):\n") + failures.join(u'\n'));
    return failures.isEmpty() && uncertain.isEmpty();
}

} // namespace zub
