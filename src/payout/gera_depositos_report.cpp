// The deposit screen's outputs of a run: the deposit report on paper or in a
// preview, the report as a PDF file with the CSV of the group companies'
// invoices and, on request, the PDF e-mailed from the payer's own mailbox, and
// the CSV named "zub".
//
// Both report buttons run the list again first and go on only when that run
// ran: a run refused by one of its guards, or failed, leaves no report, no CSV
// and no e-mail. Everything is drawn from the run's result object, which the
// report leaves as it found it, so a later step still reads the same lists.
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "core/base/clock.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/base/settings.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/longrun.h"
#include "core/shell/mail.h"
#include "payout/deposit_csv.h"
#include "payout/deposit_report.h"
#include "payout/deposit_report_source.h"
#include "payout/gera_depositos.h"
#include "payout/payout_sql.h"

namespace zub {

namespace {

const char *const kReportNotMade = "O relatório de depósitos não foi gerado";
const char *const kMailNotSent = "O e-mail do relatório não foi enviado";

// The report of a run, with what the run does not hold: the payer's two
// switches as its row holds them now, the fee the run charged, the user, the
// window's caption and the hour. Throws DbError.
DepositReportInput reportInput(const DepositResult &r, const QString &caption)
{
    DepositReportInput in;
    readDepositResult(r, in);
    QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(payout_sql::kReportSwitches), {{"id_prest", r.params.payer.id}});
    if (q.next()) {
        in.inibe_pagi_liq_med = q.value(0).toString();
        in.inibe_pagi_bancos = q.value(1).toString();
    }
    in.payerText = r.params.payer.r_social;
    in.transferFee = r.transferFee.value_or(0);
    in.userName = session().nome;
    in.caption = caption;
    in.printedAt = clock().now();
    return in;
}

// The CSV of the run's group-company invoices in the work folder, under
// `name` + ".csv". Says why when it cannot be written.
bool writeCsv(const QString &name)
{
    const QString path = QDir(settings().workPath()).filePath(name + QStringLiteral(".csv"));
    QString error;
    if (writeDepositCsv(path, groupInvoiceRows(*DepositResult::list(kGroupCompanies)), &error))
        return true;
    prompts().error(error);
    return false;
}

// The report's e-mail: the PDF at `pdfPath` (by its full path, so it is
// attached wherever it was saved) to the address the user types, from the
// payer's own mail account, read now. The screen is held still while the
// message goes out.
void sendReportMail(QWidget *screen, const DepositResult &r, const QString &pdfPath)
{
    MailAccount account;
    const bool read = attempt(QString::fromUtf8(kMailNotSent), [&] {
        QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(payout_sql::kMailAccount), {{"id_prest", r.params.payer.id}});
        if (!q.next())
            return;
        account.displayName = q.value(0).toString();
        account.address = q.value(1).toString();
        account.server = q.value(2).toString();
        account.password = q.value(3).toString();
    });
    if (!read)
        return;
    QString to;
    if (!prompts().inputText(QStringLiteral("Envio do relatorio de ") + account.displayName + QStringLiteral(" - ") +
                                 account.address,
                             QStringLiteral("Digite o e-mail destino abaixo :"), to))
        return;
    const DepositParams &p = r.params;
    const QString subject = QStringLiteral("Producao ") + p.place(0) + u' ' + p.monthText() + QStringLiteral(" - ") +
                            account.displayName;
    const QStringList body{QStringLiteral("Producao: ") + QFileInfo(pdfPath).fileName()};
    MailResult sent;
    {
        LongRunScope hold({screen});
        EnviarEmail(subject, to, QString(), pdfPath, account.address, account.server, account.password,
                    account.displayName, body, &sent);
    }
    if (!sent.sent)
        prompts().error(mailFailureText(sent.error));
    else if (!sent.skipped.isEmpty())
        prompts().message(QStringLiteral("O e-mail do relatório foi enviado; ") + skippedAddressesText(sent.skipped));
}

} // namespace

void TGeraDepositos::bt_gera_relat_dep_impClick()
{
    guard([&] {
        if (runList() != DepositOutcome::Ran || !depositResult())
            return;
        DepositReportInput in;
        if (!attempt(QString::fromUtf8(kReportNotMade), [&] { in = reportInput(*depositResult(), window()->windowTitle()); }))
            return;
        // Output Options every time: printer, preview or a file of its own.
        depositReport(in).execute();
    });
}

void TGeraDepositos::bt_gera_relat_dep_pdfClick()
{
    guard([&] {
        if (runList() != DepositOutcome::Ran || !depositResult())
            return;
        const DepositResult &r = *depositResult();
        const QString preset = depositReportFileName(r.params.place(0), r.params.monthText(), r.params.payer.r_social);
        // A file that is there already is replaced only when the user says so.
        const QString path = prompts().saveFileName(QStringLiteral("Salvar como"),
                                                    QDir(settings().workPath()).filePath(preset),
                                                    QStringLiteral("Acrobat Reader (*.PDF *.pdf)"),
                                                    QStringLiteral(".PDF"));
        // A cancelled dialog writes no PDF; the CSV still goes under the preset name.
        QString csvName = preset;
        if (!path.isEmpty()) {
            DepositReportInput in;
            if (!attempt(QString::fromUtf8(kReportNotMade), [&] { in = reportInput(r, window()->windowTitle()); }))
                return;
            QString error;
            if (!depositReport(in).writePdf(path, &error)) {
                prompts().error(QStringLiteral("Erro ao gerar o relatório: ") + error);
                return;
            }
            csvName = QFileInfo(path).fileName();
        }
        if (!writeCsv(csvName))
            return;
        // The e-mail carries the PDF, so it is offered only when one was written.
        if (!path.isEmpty() && ui.chb_env_relat->isChecked())
            sendReportMail(this, r, path);
    });
}

void TGeraDepositos::Button39Click()
{
    guard([&] {
        if (!depositResult()) {
            prompts().message(QStringLiteral("Gere a lista de depósitos antes: não há lista para gravar em zub.csv"));
            return;
        }
        writeCsv(QStringLiteral("zub"));
    });
}

} // namespace zub
