/*
 * TMailLog lists the logged e-mails of one month from cds_le_mail, shows the current row's HTML
 * message in the viewer and sends the selected e-mail again. A search sets the list's two date
 * parameters from the month picker before opening it, while activate and the refresh button reopen
 * or refresh the list with whatever parameters it already holds. The viewer follows the list
 * through the afterScroll and afterClose signals bound in bindControls. A re-send reads the
 * sending company's account first, sends while the screen is held, logs only a message the server
 * accepted, and then refreshes the list so that the new row shows.
 */
#include "payout/mail_log.h"

#include <QMenu>
#include <QSqlQuery>
#include <stdexcept>

#include "core/base/clock.h"
#include "core/base/helpers.h"
#include "core/base/prompts.h"
#include "core/base/session.h"
#include "core/data/u_dm.h"
#include "core/kit/attempt.h"
#include "core/kit/dbgrid.h"
#include "core/kit/htmlview.h"
#include "core/kit/longrun.h"
#include "core/shell/mail.h"
#include "payout/payout_data.h"
#include "payout/payout_sql.h"

namespace zub {

namespace {

// The one text every failed open or refresh of the list reports, so each path fails the same way.
const char *const kNotListed = "Os e-mails do mês não foram listados";

// The list's rows alternate between the menu's colour and a light green.
const QColor kEvenRowColour(192, 220, 192);

} // namespace

TMailLog::TMailLog(QWidget *parent) : Screen(parent)
{
    ui.setupUi(this);
    // The context menu's item and Button10 both lead to the same re-send slot.
    popup_mail = new QMenu(this);
    popup_mail->setObjectName("popup_mail");
    QAction *resend = popup_mail->addAction(QStringLiteral("Reenviar e-mail"));
    resend->setObjectName("Reenviaremail1");
    connect(resend, &QAction::triggered, this, &TMailLog::Reenviaremail1Click);

    onClick(ui.Button31, &TMailLog::Button31Click);
    onClick(ui.bt_limpa_busca_mail, &TMailLog::bt_limpa_busca_mailClick);
    onClick(ui.bt_atualizar_mail, &TMailLog::bt_atualizar_mailClick);
    onClick(ui.Button10, &TMailLog::Reenviaremail1Click);
    connect(ui.dbg_mail, &QAbstractItemView::doubleClicked, this, &TMailLog::dbg_mailDblClick);
    ui.dbg_mail->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the click in its viewport's coordinates, so the point is mapped from the
    // viewport to the screen before the menu opens there.
    connect(ui.dbg_mail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popup_mail->popup(ui.dbg_mail->viewport()->mapToGlobal(at)); });

    // Base takes the window colour and AlternateBase the light green; with alternating colours on,
    // every second row shows the green.
    QPalette zebra = ui.dbg_mail->palette();
    zebra.setColor(QPalette::Base, zebra.color(QPalette::Window));
    zebra.setColor(QPalette::AlternateBase, kEvenRowColour);
    ui.dbg_mail->setPalette(zebra);
    ui.dbg_mail->setAlternatingRowColors(true);
}

void TMailLog::bindControls()
{
    PayoutData &d = payoutData();
    DbGrid *g = ui.dbg_mail;
    g->setDataSource(d.ds_le_mail);
    g->setColumns({
        {"sender", "Remetente", 180, true},
        {"data_envio", "Data de envio", 150, true},
        {"destino", "Destinatario", 180, true},
        {"to_cc", "Cópia para:", 160, true},
        {"assunto", "Assunto", 260, true},
        {"remetente", "Empresa remetente", 200, true},
        {"sender", "E-mail do remetente ", 180, true},
        {"Id_mail", "", 60, true},
        {"to_bcc", "Cópia oculta", 100, true},
        {"empresa", "", 200, true},
        {"loc_zub", "", 160, true},
        {"data_trab", "", 85, true},
        {"usuario", "", 80, true},
        {"Id_mail", "", 60, true},
        {"mensagem", "", 200, true},
        {"remetente", "", 200, true},
    });
    g->setTitleSort(true);
    g->setReadOnly(true);
    // The search text filters cds_le_mail over these seven fields only; other columns, such as the
    // payer name or the user, are not searched.
    bindFilterEdit(ui.ed_busca_mail, d.cds_le_mail,
                   {"empresa", "destino", "to_cc", "assunto", "loc_zub", "mensagem", "sender"});
    // The viewer follows the current row.
    connect(d.cds_le_mail, &ClientDataSet::afterScroll, bindingScope(), [this] { showMessage(); });
    // On close, showMessage finds the list inactive and loads an empty page, so the viewer never
    // shows a message the list no longer holds.
    connect(d.cds_le_mail, &ClientDataSet::afterClose, bindingScope(), [this] { showMessage(); });
}

void TMailLog::activate()
{
    // The picker goes back to today, but the list reopens with the parameters of the last search,
    // so the picker's month and the listed month can differ.
    ui.dtp_mail->setDate(clock().today());
    guard([&] {
        // The month last searched; before the first search the list's month is
        // unset and it holds no row.
        ClientDataSet *list = payoutData().cds_le_mail;
        // Closing first makes open read the rows anew even when the list was already active.
        list->close();
        attempt(QString::fromUtf8(kNotListed), [&] {
            list->open();
            list->first();
        });
    });
}

void TMailLog::Button31Click()
{
    guard([&] {
        // The search stops without a word of its own when the picker's date fails its check or the
        // inputs are refused; the list is then left as it was.
        if (!ui.dtp_mail->check(false) || !inputsAccepted({ui.dtp_mail}))
            return;
        const QDate month = ui.dtp_mail->date();
        ClientDataSet *list = payoutData().cds_le_mail;
        list->close();
        // Any day of the picked month gives its first day and the first day of the next month as
        // the pair of bounds.
        list->setParam("envio_inicio", firstOfMonth(month));
        list->setParam("envio_fim", firstOfNextMonth(month));
        attempt(QString::fromUtf8(kNotListed), [&] { list->open(); });
    });
}

void TMailLog::bt_limpa_busca_mailClick() { ui.ed_busca_mail->clear(); }

void TMailLog::bt_atualizar_mailClick()
{
    guard([&] {
        ClientDataSet *list = payoutData().cds_le_mail;
        attempt(QString::fromUtf8(kNotListed), [&] {
            // Refresh keeps the current parameters; a list never searched is opened with its unset
            // month instead.
            if (list->isActive())
                list->refresh();
            else
                list->open();
        });
    });
}

void TMailLog::dbg_mailDblClick() { showMessage(); }

void TMailLog::showMessage()
{
    const ClientDataSet *list = payoutData().cds_le_mail;
    // An inactive or empty list loads an empty page, which clears the viewer.
    WBLoadHTML(ui.wb_mail, list->isActive() && !list->isEmpty() ? list->text("mensagem") : QString());
}

void TMailLog::Reenviaremail1Click()
{
    guard([&] {
        ClientDataSet *list = payoutData().cds_le_mail;
        if (!list->isActive() || list->isEmpty()) {
            prompts().message(QStringLiteral("Selecione na lista o e-mail a reenviar"));
            return;
        }
        const int companyId = list->asInteger("id_prest");
        const QString sender = list->text("sender");
        const QString destino = list->text("destino");
        const QString toCc = list->text("to_cc");
        // Each re-send adds the prefix again, so re-sending a re-send gives "FW:FW:" and so on.
        const QString assunto = QStringLiteral("FW:") + list->text("assunto");
        const QString empresa = list->text("empresa");
        const QVariant place = list->value("loc_zub");
        const QVariant workDate = list->value("data_trab");
        const QVariant payerName = list->value("remetente");
        // The first line names when the original went, then the logged HTML follows; the log row
        // joins the two with no separator.
        const QStringList body{QStringLiteral("Mensagem já enviada em : ") + list->text("data_envio") +
                                   QStringLiteral("<BR><BR><BR>"),
                               list->text("mensagem")};

        // The account of the company whose mailbox sent it, its password read now.
        MailAccount account;
        if (!attempt(QStringLiteral("Não foi possível enviar o e-mail para ") + empresa, [&] {
                // Columns 0, 2 and 3 give the display name, the server and the password. A missing
                // company row throws inside attempt, which reports the failure with the company's
                // name and returns false, so nothing is sent.
                QSqlQuery q = dm->sqlq_zub->read(QString::fromLatin1(payout_sql::kMailAccount), {{"id_prest", companyId}});
                if (!q.next())
                    throw std::runtime_error("a empresa remetente não está mais no cadastro");
                account.displayName = q.value(0).toString();
                account.server = q.value(2).toString();
                account.password = q.value(3).toString();
            }))
            return;
        // The screen is held still while the message goes out; the window
        // stays live.
        MailResult sent;
        {
            // The hold ends at the closing brace, before any prompt is shown.
            LongRunScope hold({this});
            EnviarEmail(assunto, destino, toCc, QString(), sender, account.server, account.password,
                        account.displayName, body, &sent);
        }
        if (!sent.sent) {
            // Not accepted (or no answer came): nothing is logged.
            prompts().error(mailFailureText(sent.error));
            return;
        }
        // The re-send as the server took it: from the mailbox it went out
        // through, to the addresses it went to, for the work month of the
        // e-mail it repeats.
        const CheckedWriteTexts texts = sentMailLogTexts();
        attemptChecked(texts, [&] {
            // recipientsSentTo narrows destino and to_cc to the addresses that went; usuario is
            // the user logged in now, and data_envio is added by logSentMail.
            return logSentMail({{"sender", sender},
                                {"destino", recipientsSentTo(destino, sent)},
                                {"to_cc", recipientsSentTo(toCc, sent)},
                                {"to_bcc", QString("")},
                                {"assunto", assunto},
                                {"mensagem", body.join(QString())},
                                {"loc_zub", place},
                                {"data_trab", workDate},
                                {"empresa", empresa},
                                {"remetente", payerName},
                                {"usuario", session().user}},
                               texts.howToCheck);
        });
        // Addresses left out are reported only after the log row, since the message itself did go.
        if (!sent.skipped.isEmpty())
            prompts().message(QStringLiteral("O e-mail foi reenviado; ") + skippedAddressesText(sent.skipped));
        // A failed refresh reports the list text, but the send and its log row stand.
        attempt(QString::fromUtf8(kNotListed), [&] { list->refresh(); });
    });
}

} // namespace zub
