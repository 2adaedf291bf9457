/*
 * Builds and sends the e-mailed payout statements of the last deposit run. runPayoutStatements
 * takes the run's result and keeps the partner rows of the per-professional list. The user picks
 * among them, and each picked row gets its shares from statementShares and its lines from
 * statementBody. All rows share one subject, and each goes from the mailbox statementMailbox
 * chooses. Each sent row's sentKey goes into the result's record, and a MailRunSummary gathers
 * skips, failures and cancellations for the report and the return value.
 */
#include "payout/payout_statements.h"

#include "core/base/numfmt.h"
#include "core/base/prompts.h"
#include "core/base/settings.h"
#include "core/kit/attempt.h"
#include "core/shell/mail.h"
#include "payout/deposit_run.h"
#include "payout/mail_summary.h"
#include "payout/payout_rules.h"
#include "payout/run_outputs.h"

namespace zub {

namespace {
QString esc(const QString &value) { return value.toHtmlEscaped(); }
QString percent(double v) { return formatMask(v, QStringLiteral("0.00")); }
} // namespace

// Copies the list's texts as they stand; only the e-mail is trimmed, so an address of blanks alone
// counts as empty in both missing-address checks.
StatementRow StatementRow::fromRow(const ClientDataSet::RowRef &row)
{
    StatementRow s;
    s.socio_zub = row.text("socio_zub");
    s.nome = row.text("nome");
    s.email = row.text("email").trimmed();
    s.loc_zub = row.text("loc_zub");
    s.r_social_zub = row.text("r_social_zub");
    s.zub_dif = row.text("zub_dif");
    s.nota = row.text("nota");
    s.p_prest_ret = row.text("p_prest_ret");
    s.deposito = row.text("deposito");
    s.nom_banco = row.text("nom_banco");
    s.agencia = row.text("agencia");
    s.conta = row.text("conta");
    s.id_prestador_pagador = row.text("id_prestador_pagador");
    return s;
}

QString StatementRow::sentKey() const
{
    // The list has one row per professional, or, for a payer that requires
    // individual launch, one per professional, place and differentiator (or
    // per production row): the name alone would take a professional's
    // statement of one place for that of another. With the company, the
    // place, the differentiator and the amounts the key tells apart every
    // statement that says something else; rows still alike are the same
    // statement and are counted.
    return SentMail::key({nome, r_social_zub, loc_zub, zub_dif, nota, deposito});
}

// Example: nota 1000, p_prest_ret 6.15, deposito 800, tax percent t gives withheld 61.5 and taxes
// 10t, so the shares are 6.15 %, t % and 13.85 − t %. The first two shares are thus always the
// rate and the tax percent themselves; only the cost share depends on the amounts.
std::optional<StatementShares> statementShares(const StatementRow &row)
{
    bool notaOk = false, rateOk = false, depositOk = false;
    const double nota = parseMysqlFormat(row.nota, &notaOk);
    const double rate = parseNumber(row.p_prest_ret, &rateOk);
    const double deposit = parseMysqlFormat(row.deposito, &depositOk);
    // A zero invoice value is refused because every share divides by it; any failed parse also
    // yields no shares, and the caller skips the row.
    if (!notaOk || nota == 0 || !rateOk || !depositOk)
        return std::nullopt;
    const double withheld = rate * nota / 100;
    const double taxes = payout_rules::kStatementTaxPercent * nota / 100;
    const double cost = nota - withheld - taxes - deposit;
    return StatementShares{withheld / nota * 100, taxes / nota * 100, cost / nota * 100};
}

QStringList statementBody(const StatementRow &row, const StatementShares &shares, const QString &payer,
                          const QDate &workDate)
{
    // The payer comes from the run's parameters, not the row, so every statement of one run names
    // the same payer; nota and deposito appear as the list's text.
    return {
        QStringLiteral("<h4>A XRBN Consultoria informa : <BR>"),
        QStringLiteral("<h4>Demonstrativo de repasse referente a serviços prestados em ") + esc(row.loc_zub) +
            QStringLiteral(" trabalhados no mês de ") + workDate.toString(QStringLiteral("MM/yyyy")) +
            QStringLiteral("  <BR>"),
        QStringLiteral("<h4>Tomador dos serviços: ") + esc(payer) + QStringLiteral(" <br>"),
        QStringLiteral("<h4>Empresa prestadora dos serviços: ") + esc(row.r_social_zub) + QStringLiteral(" <BR>"),
        QStringLiteral("<FONT COLOR=\"red\">"),
        QStringLiteral("</FONT><BR><BR>"),
        QStringLiteral("Profissional: ") + esc(row.nome) + QStringLiteral("<BR><BR>"),
        QStringLiteral("Diferenciador: ") + esc(row.zub_dif) + QStringLiteral("<BR><BR>"),
        QStringLiteral("Valor total dos serviços na nota: R$ ") + esc(row.nota) + QStringLiteral("<BR><BR>"),
        QStringLiteral("<h4>Retençöes obrigatórias na nota ( PIS/COFINS/CSSLL/IR ): ") + percent(shares.withheld) +
            QStringLiteral(" %  <BR>"),
        QStringLiteral("<h4>Impostos ( CSSLL/IR trimestrais e ISSQN ): ") + percent(shares.taxes) +
            QStringLiteral(" %  <BR>"),
        QStringLiteral("<h4>Custo administrativo(*) : ") + percent(shares.cost) + QStringLiteral(" %  <BR><BR><BR>"),
        QStringLiteral("<h5>(*)Despesas com aluguel,telefone,internet,sistema,funcionarios,escritoriais,deslocamento,"
                       "contabilidade,juridico-contabil<h5>  <BR>"),
        QStringLiteral("<h4>Liquido a ser depositado : R$ ") + esc(row.deposito) + QStringLiteral("<BR></h4>"),
        QStringLiteral("<h5>Banco: ") + esc(row.nom_banco) + QStringLiteral(" - AG: ") + esc(row.agencia) +
            QStringLiteral(" - CC: ") + esc(row.conta) + QStringLiteral("<BR></h5>"),
    };
}

QString statementSubject(const QDate &workDate, const QString &place, const QString &city)
{
    // Not escaped, as it becomes the mail subject; the run builds it once, so all its statements
    // share it.
    return QStringLiteral("XRBN - Repasse de trabalhos no mês de ") + workDate.toString(QStringLiteral("MM/yyyy")) +
           QStringLiteral(" - ") + place + QStringLiteral(" em: ") + city;
}

QString statementMailbox(const StatementRow &row)
{
    // Only a payer id whose text equals kPayerOfSecondMailbox written in decimal goes from the
    // second mailbox; any other or empty id uses the first.
    return row.id_prestador_pagador == QString::number(payout_rules::kPayerOfSecondMailbox) ? settings().xrbnMailbox2
                                                                                            : settings().xrbnMailbox1;
}

bool runPayoutStatements(const StatementRunInput &in)
{
    // From the click on the run counts as running: the window does not close
    // and the program is not replaced while the access log waits for the
    // public address, while the questions wait for the user and while it sends.
    const LongRun running;
    // With no previous run, resultFor has already told the user, so the run just stops.
    DepositResult *result = resultFor(QStringLiteral("enviar os relatórios"));
    if (!result)
        return false;
    const DepositParams &params = result->params;
    // Logged before any question, so a run cancelled at the confirmation still leaves its
    // access-log row.
    logOutput(in.event, params);

    // The partner professionals of the list whose statement has not gone yet.
    QList<StatementRow> partners;
    const ClientDataSet *list = DepositResult::list(kPerProfessional);
    // A missing or inactive list leaves partners empty instead of failing.
    for (int r = 0; list && list->isActive() && r < list->recordCount(); ++r) {
        const StatementRow row = StatementRow::fromRow(list->rowAt(r));
        if (row.socio_zub == QLatin1String("s"))
            partners << row;
    }
    // Captions join name and deposit, so two rows of one professional with different amounts read
    // apart in the dialog.
    const QList<StatementRow> chosen = result->statementsSent.chooseUnsent(
        partners, [](const StatementRow &r) { return r.nome + QStringLiteral(" - ") + r.deposito; }, in.choose);
    // Asked after the choice; anything but "Sim" ends the run with nothing sent and false
    // returned.
    if (prompts().confirm2(QStringLiteral("Tem certeza de eviar os e-mail(s) de relatorio para os profissionais ?"),
                           QStringLiteral("Confirmação"), QStringLiteral("Sim"), QStringLiteral("Cancelar")) != mrYes)
        return false;
    // Rows without an address stay chosen: they are only announced here, then skipped and counted
    // in the loop.
    QString missing;
    for (const StatementRow &row : chosen)
        if (row.email.isEmpty())
            missing += row.nome + u'\n';
    if (!missing.isEmpty())
        prompts().message(QStringLiteral("Os profissionais abaixo não tem e-mail cadastrado: \n") + missing +
                          QStringLiteral("\nDeve ser cadastado o e-mail para envio do relatório."));

    QString city;
    // The city is read once, for the subject; a database failure is reported by attempt and ends
    // the run before any mail.
    if (!attempt(QStringLiteral("Não foi possível enviar os relatórios"),
                 [&] { city = readPlace(params.place(0)).cidade_local; }))
        return false;

    MailRunSummary summary(in.event);
    {
        // Each statement goes out on a thread of its own while the window stays
        // live; "Cancelar" abandons the statement under way at once and sends
        // no more.
        LongRunScope scope(in.view, {}, LongRunScope::Cancel::Offered);
        scope.step(QStringLiteral("Enviando :%1 e-mail(s) de relatório.. ").arg(chosen.size()), int(chosen.size()));
        const QString subject = statementSubject(params.workDate, params.place(0), city);
        // Set from the send result's interrupted flag, so after an interrupted send every
        // remaining row is recorded as cancelled, not attempted.
        bool closing = false;
        for (const StatementRow &row : chosen) {
            if (closing || scope.cancelled()) {
                summary.cancelled(row.nome);
                continue;
            }
            const std::optional<StatementShares> shares = statementShares(row);
            // Computed for every row but consulted only when an address exists; a row whose
            // addresses are all bad is skipped with them named.
            const CheckedRecipients to = checkRecipients(row.email);
            if (row.email.isEmpty()) {
                summary.skipped(row.nome, QStringLiteral("sem e-mail cadastrado"));
            } else if (to.good.isEmpty()) {
                summary.skipped(row.nome, QStringLiteral("e-mail inválido: ") + to.bad.join(", "));
            } else if (!shares) {
                summary.skipped(row.nome, QStringLiteral("valor da nota ou percentual de retenção inválido (nota \"%1\", "
                                                         "retenção \"%2\")")
                                              .arg(row.nota, row.p_prest_ret),
                                MailRunSummary::Lacks::Figures);
            } else {
                scope.working(row.nome);
                MailResult r;
                if (EnviarEmail_xrbn(subject, row.email, QString(), QString(), statementMailbox(row),
                                     statementBody(row, *shares, params.payer.r_social, params.workDate), &r)) {
                    summary.sent();
                    // Only a successful send records the key, so failed or skipped rows are
                    // offered again next time.
                    result->statementsSent.add(row.sentKey());
                } else {
                    summary.notSent(row.nome, r);
                }
                summary.addressesLeftOut(row.nome, r);
                closing = r.interrupted;
            }
            // Advanced for skipped and cancelled rows too, so progress reaches the count given to
            // step.
            scope.advance();
        }
    }
    summary.show();
    // True only when the summary holds nothing chosen that was left unsent.
    return !summary.leftUnsent();
}

} // namespace zub
