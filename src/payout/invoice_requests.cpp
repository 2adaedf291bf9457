/*
 * Builds and sends the invoice-request e-mails for the companies of the last deposit run, for
 * either the group list or the outside list. runInvoiceRequests takes the run's result and offers
 * the companies whose requests have not gone yet, then warns and confirms. It reads the payer's
 * account, address and place data once through readContext and sends one message per chosen
 * company. requestBody, professionalsBlock and professionalTail build each message from the
 * RequestKind table of the run, so the two lists differ only in those flags and text fragments.
 * Each successful send adds the company's key to the SentMail the result keeps for that list, so a
 * later click does not offer it again.
 */
#include "payout/invoice_requests.h"

#include <QSqlQuery>
#include <stdexcept>

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/dberror.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/shell/mail.h"
#include "payout/deposit_run.h"
#include "payout/mail_summary.h"
#include "payout/payout_data.h"
#include "payout/payout_rules.h"
#include "payout/payout_sql.h"
#include "payout/run_outputs.h"

namespace zub {

namespace {

// The group run's flags and text fragments. The "%1" in the progress text takes the number of
// chosen companies, and the "%1" in the notice tail takes the work month.
const RequestKind kGroup = {
    RequestRun::Group,
    false,
    false,
    "Tem certeza de executar estas acoes ?",
    "Enviando %1 e-mail(s).. ",
    ", ",
    "<BR><BR><BR>",
    "Solicito colocar a descrição abaixo na nota fiscal e envia-la respondendendo a este e-mail. <BR>",
    "</FONT><BR><BR>",
    false,
    "<BR><BR></h4>",
    "<br><h4>Profissionais :<br><br></h3></h2>",
    false,
    false,
    false,
    " em: ",
    true,
    "-%1. Caso não tenha recebido, favor contactar. Att. Zubernacolo",
};

// The outside run's counterpart of kGroup. It is read through requestKind, and its fields are
// consumed in the same places.
const RequestKind kOutside = {
    RequestRun::Outside,
    true,
    true,
    "Tem certeza de enviar os e-mail(s) de solicitação de notas de EXTERNOS?",
    "Enviando %1 e-mail(s) de EXTERNOS. ",
    ",  ",
    " <BR><BR><BR>",
    "Solicito colocar a descrição abaixo na nota fiscal e envia-la respondendendo a este e-mail <BR>",
    "<FONT COLOR=\"black\"><BR><BR>",
    true,
    "<BR><BR></h3>",
    "<br><h4>Valor dos profissionais :<br><p>",
    true,
    true,
    true,
    " em :",
    false,
    " de %1. Favor conferir o mail. Att. Zubernacolo",
};

QString u8(const char *text) { return QString::fromUtf8(text); }
// Every value read from the database is escaped before it goes into the HTML body, so a name with
// "<" or "&" cannot break the markup. The subject and the notice are plain text and take the
// values unescaped.
QString esc(const QString &value) { return value.toHtmlEscaped(); }
// Formats only the month and year, with the month zero-padded (a March work date gives "03/"
// followed by the four-digit year).
QString month(const QDate &d) { return d.toString(QStringLiteral("MM/yyyy")); }

// The horizontal rule that opens each professional's detailed block and closes the procedures
// list.
const QString kRule = QStringLiteral("<hr size=5 width=70% align=left>");

// The procedures sub-block and the closing of one professional's block.
QString professionalTail(const RequestContext &c, const RequestProfessional &p)
{
    QString out;
    if (c.listsProcedures()) {
        // A procedures read that failed in readContext surfaces here as an exception. The send
        // loop catches it and reports it as a failure of this one company, and the run goes on
        // with the next.
        if (!c.procedureError.isEmpty())
            throw std::runtime_error(c.procedureError.toStdString());
        out += QStringLiteral("<p>Procedimentos: </p>");
        // Procedures are keyed by id_nome. A professional with none gets the heading with nothing
        // under it, and empty procedure texts are dropped.
        for (const QString &proc : c.procedures.value(p.id_nome))
            if (!proc.isEmpty())
                out += esc(proc) + QStringLiteral("<br>");
        out += QStringLiteral("</h4>") + kRule;
    }
    // Only the exact lowercase "s" adds the estimated net. Any other value, including empty, just
    // closes the block.
    if (p.informa_liq == QLatin1String("s"))
        out += QStringLiteral(" //  Liquido estimado: R$ ") + esc(p.liq_estimado) + QStringLiteral("<br><br></h4>");
    else
        out += QStringLiteral("<BR></h4>");
    return out;
}

// Line 17: the professionals whose work the invoice covers.
QString professionalsBlock(const RequestKind &kind, const RequestContext &c, const RequestCompany &company,
                           const QList<RequestProfessional> &professionals)
{
    QString out = u8(kind.blockStart);
    const QString afterValue = QStringLiteral(" //  Valor após retenção obrigatoria: R$ ");
    for (const RequestProfessional &p : professionals) {
        // A company that is not invoiced per professional lists every professional whose
        // cnpj_prest equals the company's. A per-professional row lists only the professional
        // whose nome equals the row's nome.
        if (!company.perProfessional()) {
            if (p.cnpj_prest != company.cnpj_prest)
                continue;
            if (!kind.perCompanyDetailed)
                out += esc(p.nome) + QStringLiteral(" - R$ ") + esc(p.deposito) + QStringLiteral("<br></h4>");
            else
                out += kRule + QStringLiteral("<h3>") + esc(p.nome) + QStringLiteral("</h3><h4> - ") + afterValue +
                       esc(p.deposito) + QStringLiteral("</h4>") + professionalTail(c, p);
        } else if (p.nome == company.nome) {
            // The invoice value shown comes from the company row's liquido_nota when the kind says
            // so, and from the professional's own nota otherwise.
            out += kRule + QStringLiteral("<h3>") + esc(p.nome) + QStringLiteral("</h3><h4> - Nota : R$ ") +
                   esc(kind.notaFromCompany ? company.liquido_nota : p.nota) + QStringLiteral(" ") + afterValue +
                   esc(p.deposito) + QStringLiteral("</h4>") + professionalTail(c, p);
        }
    }
    return out;
}

} // namespace

// Any run other than Group gets the outside table.
const RequestKind &requestKind(RequestRun run) { return run == RequestRun::Group ? kGroup : kOutside; }

RequestCompany RequestCompany::fromRow(const ClientDataSet::RowRef &row)
{
    RequestCompany c;
    c.r_social_zub = row.text("r_social_zub");
    // The administrator and copy addresses are trimmed because their emptiness decides whether a
    // company is warned about and skipped, and they are passed to the mailer as they are.
    c.administrador = row.text("administrador").trimmed();
    c.email_copia = row.text("email_copia").trimmed();
    c.cel_adm_1 = row.text("cel_adm_1");
    c.cel_adm_2 = row.text("cel_adm_2");
    c.nota = row.text("nota");
    c.pis = row.text("pis");
    c.cofins = row.text("cofins");
    c.cssll = row.text("cssll");
    c.ir = row.text("ir");
    c.liquido_nota = row.text("liquido_nota");
    c.exige_nota_ind = row.text("exige_nota_ind");
    c.emite_nota_individual = row.text("emite_nota_individual");
    c.opta_simples = row.text("opta_simples");
    c.cnpj_prest = row.text("cnpj_prest");
    c.nome = row.text("nome");
    c.zub_dif = row.text("zub_dif");
    c.zub_num = row.text("zub_num");
    return c;
}

QString RequestCompany::sentKey() const
{
    // The list has one row per invoice: a company's, a professional's at his
    // company (one invoice each), or, for a payer that requires individual
    // launch, a professional's at one place and differentiator, or one
    // production row's. The company, the professional, the differentiator and
    // the invoice value tell those apart; the number of the invoice's first
    // production row (the group list's zub_num; the outside list never makes
    // an invoice of one row) tells apart two one-row invoices of one value.
    // Rows still alike are the same request and are counted. The addresses
    // are left out: a request is the same whoever it went to.
    return SentMail::key({r_social_zub, nome, zub_dif, nota, zub_num});
}

bool RequestCompany::perProfessional() const
{
    // Either flag, as exactly lowercase "s", makes the row one professional's invoice.
    return exige_nota_ind == QLatin1String("s") || emite_nota_individual == QLatin1String("s");
}

RequestProfessional RequestProfessional::fromRow(const ClientDataSet::RowRef &row)
{
    RequestProfessional p;
    p.id_nome = row.value("id_nome").toInt();
    p.nome = row.text("nome");
    p.cnpj_prest = row.text("cnpj_prest");
    p.nota = row.text("nota");
    p.deposito = row.text("deposito");
    p.informa_liq = row.text("informa_liq");
    p.liq_estimado = row.text("liq_estimado");
    return p;
}

// The place's name alone decides whether procedures are read and listed.
bool RequestContext::listsProcedures() const { return place.startsWith(payout_rules::kProcedureListPlacePrefix); }

QStringList requestBody(const RequestKind &kind, const RequestContext &c, const RequestCompany &company,
                        const QList<RequestProfessional> &professionals)
{
    const RequestPayer &payer = c.payer;
    QStringList lines;
    // Returns one HTML fragment per list entry. The last entry is the closing signature, which
    // logRequest leaves out of the logged text.
    lines << QStringLiteral("<h3>A ") + esc(payer.r_social) + QStringLiteral(" - ") + esc(payer.end_prest) +
                 QStringLiteral(" - ") + esc(payer.mun_prest) + u8(kind.line1End);
    lines << QStringLiteral("<h3>CNPJ: ") + esc(payer.cnpj_prest) + QStringLiteral(" , <BR>solicita nota para : ");
    lines << esc(company.r_social_zub) + QStringLiteral("<BR>");
    lines << QStringLiteral("Referente aos serviços prestados em ") + esc(c.place) + QStringLiteral(" no mês de ") +
                 month(c.workDate) + u8(kind.line4End);
    lines << QStringLiteral("<FONT COLOR=\"red\">");
    lines << u8(kind.line6);
    lines << QStringLiteral("\"Servicos medicos prestados em ") + esc(c.place) + QStringLiteral(" na cidade de: ") +
                 esc(c.city) + QStringLiteral("\". <BR>");
    lines << u8(kind.line8);
    lines << QStringLiteral("Competência da nota a ser emitida: ") + c.competence.toString(QStringLiteral("MM-yyyy")) +
                 QStringLiteral("<BR><BR>");
    lines << QStringLiteral("Valor total dos serviços da nota: R$ ") + esc(company.nota) + QStringLiteral("<BR><BR>");
    lines << QStringLiteral("<h4>Retençöes obrigatórias: <BR>");
    // Unlike the other flags, opta_simples is matched without regard to case.
    const bool simples = company.opta_simples.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0;
    // When the kind honours the simples option and the company opts in, every retention reads "Não
    // se aplica" and the net to deposit is the full nota. Otherwise the company row's retention
    // values and liquido_nota are shown.
    if (kind.simplesNotApplicable && simples) {
        lines << QStringLiteral("PIS   : Não se aplica<BR>") << QStringLiteral("COFINS: Não se aplica<BR>")
              << QStringLiteral("CSSLL : Não se aplica<BR>") << QStringLiteral("IR    : Não se aplica<BR><BR></h3>");
        lines << QStringLiteral("<h3>Liquido a ser depositado : R$ ") + esc(company.nota) + QStringLiteral("<BR></h3>");
    } else {
        lines << QStringLiteral("PIS   : R$ ") + esc(company.pis) + QStringLiteral("<BR>");
        lines << QStringLiteral("COFINS: R$ ") + esc(company.cofins) + QStringLiteral("<BR>");
        lines << QStringLiteral("CSSLL : R$ ") + esc(company.cssll) + QStringLiteral("<BR>");
        lines << QStringLiteral("IR    : R$ ") + esc(company.ir) + u8(kind.line15End);
        lines << QStringLiteral("<h3>Liquido a ser depositado : R$ ") + esc(company.liquido_nota) +
                     QStringLiteral("<BR></h3>");
    }
    lines << professionalsBlock(kind, c, company, professionals);
    // The signature line names the payer or the requested company, as the kind chooses.
    if (kind.line18Payer)
        lines << QStringLiteral("<BR><BR><h3>") + esc(payer.r_social) + QStringLiteral("</h3><BR>");
    else
        lines << QStringLiteral("<BR><BR><h3>") + esc(company.r_social_zub) + QStringLiteral("<BR></h3>");
    return lines;
}

QString requestSubject(const RequestKind &kind, const RequestContext &c, const RequestCompany &company)
{
    // The city comes after the kind's own separator text, so the two lists differ only in that
    // fragment.
    return QStringLiteral("Solicitaçao de nota fiscal de ") + company.r_social_zub + QStringLiteral(" no mês de ") +
           month(c.workDate) + QStringLiteral(" - ") + c.place + u8(kind.subjectCity) + c.city;
}

QString requestNotice(const RequestKind &kind, const RequestContext &c)
{
    // This plain-text SMS notice is built once per run, since it depends only on the payer, the
    // place and the work month.
    return QStringLiteral("A ") + c.payer.r_social + QStringLiteral(" encaminhou mail solicitando nota de servicos -") +
           c.place + u8(kind.noticeTail).arg(month(c.workDate));
}

namespace {

// The payer's address and account, the city of place 1 and, for a place whose
// name asks for them, every professional's procedures there: one statement each.
RequestContext readContext(const DepositParams &params, const QDate &competence)
{
    namespace sql = payout_sql;
    // Only place 1 of the run is used for the body, the subject, the city and the procedures.
    RequestContext c;
    c.place = params.place(0);
    c.workDate = params.workDate;
    c.competence = competence;
    c.payer.id = params.payer.id;
    const QString payerId = QString::number(params.payer.id);
    // The run's payer name is the fallback. The mail account's r_social replaces it when the
    // account row exists, and without that row the sender fields stay empty.
    c.payer.r_social = params.payer.r_social;
    QSqlQuery account = dm->sqlq_zub->read(QString::fromLatin1(sql::kMailAccount), {{"id_prest", params.payer.id}});
    if (account.next()) {
        c.payer.r_social = account.value("r_social").toString();
        c.payer.mail_remet = account.value("mail_remet").toString().trimmed();
        c.payer.mail_remet_pass = account.value("mail_remet_pass").toString();
        c.payer.mail_remet_serv = account.value("mail_remet_serv").toString().trimmed();
    }
    QSqlQuery address = dm->sqlq_zub->read(QString::fromLatin1(sql::kPayerAddress), {{"id_prest", params.payer.id}});
    if (address.next()) {
        c.payer.end_prest = address.value("end_prest").toString();
        c.payer.mun_prest = address.value("mun_prest").toString();
        c.payer.cnpj_prest = address.value("cnpj_prest").toString();
    }
    // The account, address and place reads are not caught here, so a DbError reaches the attempt
    // in runInvoiceRequests and no message is sent.
    c.city = readPlace(c.place).cidade_local;
    if (c.listsProcedures()) {
        // The run's request date, when it had one.
        const bool byRequest = params.requestDate.has_value();
        // The query is bounded by the first day of the work month and the first day of the next
        // month, with the payer and place 1.
        QVariantMap v{{"mes_ini", firstOfMonth(params.workDate)},
                      {"mes_fim", firstOfNextMonth(params.workDate)},
                      {"id_prest", payerId},
                      {"loc_dep1", c.place}};
        // dt_solic is bound only when the request-date fragment is added to the statement, so the
        // bindings always match the text.
        if (byRequest)
            v.insert("dt_solic", *params.requestDate);
        try {
            QSqlQuery procs = dm->sqlq_zub->read(QString::fromLatin1(sql::kRunProceduresHead) +
                                                     (byRequest ? QString::fromLatin1(sql::kDtDepRequest) : "") +
                                                     QString::fromLatin1(sql::kRunProceduresTail),
                                                 v);
            while (procs.next())
                c.procedures[procs.value(0).toInt()] << procs.value(1).toString();
        } catch (const DbError &e) {
            c.procedureError = QStringLiteral("os procedimentos não foram lidos: ") + e.text();
        }
    }
    return c;
}

// The mail-log row of a request the server accepted, as the run's summary
// tells it. A message that left out an address that is no e-mail address is
// logged with the addresses it went to.
void logRequest(const RequestContext &c, const RequestCompany &company, const QString &subject,
                const QStringList &body, const MailResult &sent, MailRunSummary &summary)
{
    // These texts name the company and tell the user how to check the log when a write ends in
    // doubt.
    const CheckedWriteTexts texts = sentMailLogTexts(company.r_social_zub);
    try {
        // The destination fields keep only the addresses the message actually went to, not any the
        // mailer left out.
        const WriteOutcome o = logSentMail({{"sender", c.payer.mail_remet},
                                            {"destino", recipientsSentTo(company.administrador, sent)},
                                            {"to_cc", recipientsSentTo(company.email_copia, sent)},
                                            {"to_bcc", QStringLiteral("")},
                                            {"assunto", subject},
                                            // The closing line is not kept.
                                            {"mensagem", body.mid(0, body.size() - 1).join(QString())},
                                            {"loc_zub", c.place},
                                            {"data_trab", c.workDate},
                                            {"empresa", company.r_social_zub},
                                            {"remetente", c.payer.r_social},
                                            {"usuario", session().user}},
                                           texts.howToCheck);
        // A row stored after a lost connection is still logged, but the summary tells the user so.
        if (o == WriteOutcome::StoredAfterLoss)
            summary.note(storedAfterLossMessage(texts.stored));
    } catch (const std::exception &e) {
        summary.note(checkedWriteFailure(texts, e));
    }
}

} // namespace

// Returns true only when no chosen company was left unsent. The screen hides its button on true,
// so a partial run can be clicked again for the rest.
bool runInvoiceRequests(const RequestRunInput &in)
{
    // From the click on the run counts as running: the window does not close
    // and the program is not replaced while the access log waits for the
    // public address, while the questions wait for the user and while it sends.
    const LongRun running;
    const RequestKind &kind = requestKind(in.run);
    // Without a run result nothing is logged or asked, and the result is false.
    DepositResult *result = resultFor(QStringLiteral("solicitar as notas"));
    if (!result)
        return false;
    const DepositParams &params = result->params;
    // This is a reference into the result, so the keys added below outlast this call and persist
    // across clicks until the next run.
    SentMail &sentBefore = in.run == RequestRun::Group ? result->groupRequestsSent : result->outsideRequestsSent;
    if (kind.accessLog)
        logOutput(in.event, params);
    // The competence check comes after the access log, so a refused click is still logged.
    if (in.competence == clock().today()) {
        prompts().message(QStringLiteral("Indique uma competencia diferente de hoje !"));
        return false;
    }

    // The companies whose request has not gone yet.
    const ClientDataSet *list =
        DepositResult::list(in.run == RequestRun::Group ? kGroupCompanies : kOutsideCompanies);
    QList<RequestCompany> companies;
    // A missing or inactive list gives no companies, and the run then sends nothing.
    for (int r = 0; list && list->isActive() && r < list->recordCount(); ++r)
        companies << RequestCompany::fromRow(list->rowAt(r));
    // The offer shows companies by r_social_zub and lets in.choose pick among those whose requests
    // SentMail has not recorded.
    const QList<RequestCompany> chosen = sentBefore.chooseUnsent(
        companies, [](const RequestCompany &c) { return c.r_social_zub; }, in.choose);

    const ClientDataSet *perProfessional = DepositResult::list(kPerProfessional);

    // This only informs. Companies without an administrator address stay chosen and are recorded
    // as skipped in the loop.
    const auto sayMissing = [&] {
        QString missing;
        for (const RequestCompany &c : chosen)
            if (c.administrador.isEmpty())
                missing += c.r_social_zub + u'\n';
        if (!missing.isEmpty())
            prompts().message(QStringLiteral("As empresas abaixo não tem e-mail de administrador cadastrado: \n") +
                              missing + QStringLiteral("\nDeve ser cadastado o e-mail para envio da solicitação."));
    };
    const auto confirmed = [&] {
        return prompts().confirm2(u8(kind.confirmation), QStringLiteral("Confirmação"), QStringLiteral("Sim"),
                                  QStringLiteral("Cancelar")) == mrYes;
    };
    // The kind decides whether the user confirms before or after seeing the missing-address
    // warning. Cancelling in either order sends nothing.
    if (kind.confirmBeforeMissing) {
        if (!confirmed())
            return false;
        sayMissing();
    } else {
        sayMissing();
        if (!confirmed())
            return false;
    }

    RequestContext context;
    // Any failure while reading the context is shown by attempt and aborts before the first
    // message.
    if (!attempt(QStringLiteral("Não foi possível enviar as solicitações de nota"),
                 [&] { context = readContext(params, in.competence); }))
        return false;
    // The professionals list is read once and filtered per company in professionalsBlock.
    QList<RequestProfessional> professionals;
    for (int r = 0; perProfessional && perProfessional->isActive() && r < perProfessional->recordCount(); ++r)
        professionals << RequestProfessional::fromRow(perProfessional->rowAt(r));

    MailRunSummary summary(in.event);
    {
        // Each message goes out on a thread of its own while the window stays
        // live; "Cancelar" abandons the message under way at once and sends no
        // more. The database is read and written here, on the window's thread,
        // between messages.
        LongRunScope scope(in.view, {}, LongRunScope::Cancel::Offered);
        scope.step(u8(kind.progress).arg(chosen.size()), int(chosen.size()));
        // SMS notices go for every company when the kind always sends them, or else only when the
        // caller asked for them.
        const bool notices = kind.noticeAlways || in.textMessages;
        const QString notice = requestNotice(kind, context);
        const RequestPayer &payer = context.payer;
        // Set when a send or notice reports it was interrupted, which stops the remaining
        // companies just as "Cancelar" does.
        bool closing = false;
        const auto stopped = [&] {
            if (!closing && !scope.cancelled())
                return false;
            summary.stopped();
            return true;
        };
        for (const RequestCompany &company : chosen) {
            const QString &who = company.r_social_zub;
            // Once stopped, each remaining company is recorded as cancelled, gets no notice, and
            // does not advance the progress bar.
            if (stopped()) {
                summary.cancelled(who);
                continue;
            }
            // An administrator field with some invalid addresses is still sent when at least one
            // address is good, and the invalid ones are reported through addressesLeftOut.
            const CheckedRecipients admin = checkRecipients(company.administrador);
            if (company.administrador.isEmpty()) {
                summary.skipped(who, QStringLiteral("sem e-mail de administrador cadastrado"));
            } else if (admin.good.isEmpty()) {
                summary.skipped(who, QStringLiteral("e-mail de administrador inválido: ") + admin.bad.join(", "));
            } else {
                try {
                    const QStringList body = requestBody(kind, context, company, professionals);
                    const QString subject = requestSubject(kind, context, company);
                    scope.working(who);
                    MailResult r;
                    if (EnviarEmail(subject, company.administrador, company.email_copia, QString(), payer.mail_remet,
                                    payer.mail_remet_serv, payer.mail_remet_pass, payer.r_social, body, &r)) {
                        summary.sent();
                        // The key is added only after the server accepted the message, so a
                        // company that failed is offered again on the next click.
                        sentBefore.add(company.sentKey());
                        logRequest(context, company, subject, body, r, summary);
                    } else {
                        summary.notSent(who, r);
                    }
                    summary.addressesLeftOut(who, r);
                    closing = r.interrupted;
                } catch (const std::exception &e) {
                    summary.failed(who, QString::fromStdString(e.what()));
                }
            }
            // The notice goes whatever became of the e-mail, unless the run was
            // stopped meanwhile; a run stopped before the end says so.
            const QString noticeFailed =
                QStringLiteral("Não conseguiu enviar o sms de aviso de pedido de nota para a ") + who;
            // The stop check runs again after the e-mail, so a cancel during the send also
            // suppresses this company's notice.
            if (notices && stopped()) {
                summary.note(noticeFailed + QStringLiteral(": envio cancelado"));
            } else if (notices) {
                scope.working(who + QStringLiteral(" (sms)"));
                MailResult r;
                if (!sendTextMessageNotice(company.cel_adm_1, company.cel_adm_2, notice, payer.mail_remet,
                                           payer.mail_remet_serv, payer.mail_remet_pass, payer.r_social, &r))
                    summary.note(noticeFailed + QStringLiteral(": ") + r.error);
                closing = closing || r.interrupted;
            }
            // Advances once for every company that was not stopped, including those skipped for
            // missing or invalid addresses.
            scope.advance();
        }
    }
    summary.show();
    // Skipped, failed and cancelled companies all count as left unsent, according to the summary.
    return !summary.leftUnsent();
}

} // namespace zub
