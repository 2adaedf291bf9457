// The mail log screen as a user works it: opened through its menu, a month
// searched, the list filtered and sorted, a row clicked to read its message,
// an e-mail re-sent to a local mail server from the button and from the pop-up
// menu, and what the re-send logs; a viewer that loads nothing the message
// points to; pasted texts.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "core/base/settings.h"
#include "core/data/checkedwrite.h"
#include "core/data/fieldinput.h"
#include "core/data/query.h"
#include "core/data/u_dm.h"
#include "core/kit/datepicker.h"
#include "core/kit/dbgrid.h"
#include "core/kit/htmlview.h"
#include "payout/mail_log.h"
#include "support/hostile.h"
#include "support/lostcommit.h"
#include "support/qtprint.h"
#include "support/shellfixture.h"
#include "support/smtpserver.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

const QString kMailbox = QStringLiteral("solicita@pagador.test");
const QString kPayerName = QStringLiteral("PAGADOR DO LOG LTDA");

class MailLogTest : public zubtest::WithMailServer<zubtest::ShellTest> {
protected:
    void SetUp() override
    {
        WithMailServer::SetUp();
        serveWeb();
        const QString db = dbs->clientDb();
        dbs->exec(db,
                  "insert into prestador (id_prest, r_social, pagador, mail_remet, mail_remet_serv, mail_remet_pass) "
                  "values (700, ?, 's', ?, ?, ?)",
                  {kPayerName, kMailbox, mail->host(), mail->password()});
        // March 2020: two e-mails of the payer's mailbox and one of a mailbox no
        // company has; the months around it.
        const char *insert = "insert into cont_mail_notas (sender, remetente, destino, to_cc, to_bcc, assunto, "
                             "mensagem, data_envio, usuario, loc_zub, data_trab, empresa) values "
                             "(?, ?, ?, ?, '', ?, ?, ?, 'escr', ?, ?, ?)";
        const struct {
            QString sender, destino, toCc, assunto, mensagem, envio, place, trab, empresa;
        } rows[] = {
            {kMailbox, "adm.um@empresa.test", "copia.um@empresa.test", "Pedido de nota UM",
             "<p>Nota da <b>EMPRESA UM</b> MARCADOR</p>", "2020-03-05 10:00:00", "HOSPITAL ALFA", "2020-02-01",
             "EMPRESA UM LTDA"},
            {kMailbox, "adm.dois@empresa.test", "", "Pedido de nota DOIS", "<p>Nota da EMPRESA DOIS</p>",
             "2020-03-20 15:30:00", "HOSPITAL BETA", "2020-02-01", "EMPRESA DOIS LTDA"},
            {"ninguem@desconhecido.test", "adm.tres@empresa.test", "", "Pedido TRES", "<p>TRES</p>",
             "2020-03-10 09:00:00", "HOSPITAL BETA", "2020-02-01", "EMPRESA TRES LTDA"},
            {kMailbox, "adm.abril@empresa.test", "", "Pedido ABRIL", "<p>ABRIL</p>", "2020-04-01 00:00:00",
             "HOSPITAL BETA", "2020-03-01", "EMPRESA ABRIL LTDA"},
            {kMailbox, "adm.fev@empresa.test", "", "Pedido FEV", "<p>FEV</p>", "2020-02-29 23:59:59",
             "HOSPITAL BETA", "2020-01-01", "EMPRESA FEV LTDA"},
        };
        for (const auto &r : rows)
            dbs->exec(db, insert,
                      {r.sender, kPayerName, r.destino, r.toCc, r.assunto, r.mensagem, r.envio, r.place, r.trab,
                       r.empresa});
        lastLogged = dbs->scalar(db, "select max(Id_mail) from cont_mail_notas").toInt();
        loginAsAdmin();
    }

    TMailLog *open() { return openScreen<TMailLog>("Notas_solicitadas1", "pn_mail"); }
    DbGrid *grid() { return child<DbGrid>("dbg_mail"); }
    // The month of a date typed into the picker, then searched.
    void searchMonth(const QString &ddmmyyyy)
    {
        auto *dtp = child<DatePicker>("dtp_mail");
        ui::type(dtp, ddmmyyyy);
        ui::tab(dtp);
        ui::click(child<QPushButton>("Button31"));
    }
    // A column of the grid, row by row.
    QStringList column(const QString &field)
    {
        QStringList out;
        DbGrid *g = grid();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->model()->index(r, g->columnOfField(field)).data().toString();
        return out;
    }
    QString viewer() { return child<HtmlView>("wb_mail")->toPlainText(); }
    // The log's rows sent after the fixture's, as texts.
    QList<QVariantList> resent()
    {
        return dbs->rows(dbs->clientDb(),
                         "select sender, destino, to_cc, to_bcc, assunto, mensagem, data_envio, loc_zub, data_trab, "
                         "empresa, remetente, usuario from cont_mail_notas where Id_mail > ? order by Id_mail",
                         {lastLogged});
    }

    int lastLogged = 0; // the fixture's last row
};

TEST_F(MailLogTest, AMonthIsListedNewestFirstAndShownAgainOnReturn)
{
    open();
    // Nothing until a month is searched; the picker on today.
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(child<DatePicker>("dtp_mail")->date(), QDate(2020, 12, 17));
    EXPECT_EQ(viewer(), "");

    searchMonth("15/03/2020");
    // The payer's two of March, newest first; the unknown mailbox's is not listed.
    EXPECT_EQ(column("empresa"), (QStringList{"EMPRESA DOIS LTDA", "EMPRESA UM LTDA"}));
    EXPECT_EQ(column("data_envio"), (QStringList{"20/03/2020 15:30:00", "05/03/2020 10:00:00"}));
    QStringList titles;
    for (int c = 0; c < 8; ++c)
        titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Remetente", "Data de envio", "Destinatario", "Cópia para:", "Assunto",
                                   "Empresa remetente", "E-mail do remetente ", "Id_mail"}));
    // The current row's message beside the grid; a click shows another's.
    EXPECT_EQ(viewer(), "Nota da EMPRESA DOIS");
    ui::clickCell(grid(), 1, "assunto");
    EXPECT_EQ(viewer(), "Nota da EMPRESA UM MARCADOR");

    // A title click sorts the month, ascending then descending.
    grid()->sortByColumn(grid()->columnOfField("empresa"));
    EXPECT_EQ(column("empresa"), (QStringList{"EMPRESA DOIS LTDA", "EMPRESA UM LTDA"}));
    grid()->sortByColumn(grid()->columnOfField("empresa"));
    EXPECT_EQ(column("empresa"), (QStringList{"EMPRESA UM LTDA", "EMPRESA DOIS LTDA"}));

    // Elsewhere and back: the picker on today again, the month searched still listed.
    openMenuItem("Gerarpagamento1");
    open();
    EXPECT_EQ(child<DatePicker>("dtp_mail")->date(), QDate(2020, 12, 17));
    EXPECT_EQ(grid()->model()->rowCount(), 2);

    // A row logged meanwhile shows on "Atualizar".
    dbs->exec(dbs->clientDb(), "insert into cont_mail_notas (sender, empresa, data_envio) values (?, 'NOVA', "
                               "'2020-03-21 08:00:00')",
              {kMailbox});
    ui::click(child<QPushButton>("bt_atualizar_mail"));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
}

TEST_F(MailLogTest, TheSearchTextFiltersSevenColumnsOnEveryKeystroke)
{
    open();
    searchMonth("01/03/2020");
    auto *edit = child<QLineEdit>("ed_busca_mail");
    const struct {
        const char *text;
        QStringList rows;
    } cases[] = {
        {"um ltda", {"EMPRESA UM LTDA"}},                             // empresa
        {"ADM.DOIS", {"EMPRESA DOIS LTDA"}},                          // destino
        {"copia.um", {"EMPRESA UM LTDA"}},                            // to_cc
        {"nota dois", {"EMPRESA DOIS LTDA"}},                         // assunto
        {"alfa", {"EMPRESA UM LTDA"}},                                // loc_zub
        {"marcador", {"EMPRESA UM LTDA"}},                            // mensagem
        {"solicita@", {"EMPRESA DOIS LTDA", "EMPRESA UM LTDA"}},      // sender
        {"escr", {}},                                                 // usuario is not searched
        {"o'brien", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ui::type(edit, QString::fromUtf8(c.text));
        EXPECT_EQ(column("empresa"), c.rows);
    }
    // One keystroke more narrows at once; "limpar" shows the whole month.
    ui::type(edit, "empresa ");
    EXPECT_EQ(column("empresa").size(), 2);
    QTest::keyClick(edit, Qt::Key_D);
    EXPECT_EQ(column("empresa"), QStringList{"EMPRESA DOIS LTDA"});
    ui::click(child<QPushButton>("bt_limpa_busca_mail"));
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(column("empresa").size(), 2);
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
}

TEST_F(MailLogTest, AResendGoesFromTheCompanysAccountAndIsLoggedWithItsOwnMonth)
{
    open();
    searchMonth("01/03/2020");
    ui::clickCell(grid(), 1, "assunto");
    ASSERT_EQ(viewer(), "Nota da EMPRESA UM MARCADOR");

    // The password changed in the register after the list was read: the
    // re-send reads it now. First a wrong one: refused, shown, nothing logged.
    dbs->exec(dbs->clientDb(), "update prestador set mail_remet_pass='errada' where id_prest=700");
    ui::click(child<QPushButton>("Button10"));
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Erro ao tentar enviar: ")) << prompts->errors[0].toStdString();
    EXPECT_TRUE(resent().isEmpty());
    EXPECT_TRUE(mail->messages().isEmpty());

    dbs->exec(dbs->clientDb(), "update prestador set mail_remet_pass=? where id_prest=700", {mail->password()});
    prompts->clear();
    ui::click(child<QPushButton>("Button10"));
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    ASSERT_EQ(mail->messages().size(), 1);
    const zubtest::ReceivedMail m = mail->messages()[0];
    EXPECT_EQ(m.login, kMailbox);
    EXPECT_EQ(m.header("Subject"), "FW:Pedido de nota UM");
    EXPECT_EQ(m.rcptTos, (QStringList{"adm.um@empresa.test", "copia.um@empresa.test"}));
    EXPECT_TRUE(m.header("From").contains(kPayerName));
    EXPECT_TRUE(m.html.startsWith("Mensagem já enviada em : 05/03/2020 10:00:00<BR><BR><BR>")) << m.html.toStdString();
    EXPECT_TRUE(m.html.contains("<p>Nota da <b>EMPRESA UM</b> MARCADOR</p>")) << m.html.toStdString();

    // Logged: the mailbox it went out from, now, the row's own work month.
    const QList<QVariantList> rows = resent();
    ASSERT_EQ(rows.size(), 1);
    const QVariantList &r = rows[0];
    EXPECT_EQ(r[0].toString(), kMailbox);
    EXPECT_EQ(r[1].toString(), "adm.um@empresa.test");
    EXPECT_EQ(r[2].toString(), "copia.um@empresa.test");
    EXPECT_FALSE(r[3].isNull());
    EXPECT_EQ(r[3].toString(), "");
    EXPECT_EQ(r[4].toString(), "FW:Pedido de nota UM");
    EXPECT_EQ(r[5].toString(),
              "Mensagem já enviada em : 05/03/2020 10:00:00<BR><BR><BR><p>Nota da <b>EMPRESA UM</b> MARCADOR</p>");
    EXPECT_EQ(r[6].toDateTime(), QDateTime(QDate(2020, 12, 17), QTime(9, 30)));
    EXPECT_EQ(r[7].toString(), "HOSPITAL ALFA");
    EXPECT_EQ(r[8].toDate(), QDate(2020, 2, 1));
    EXPECT_EQ(r[9].toString(), "EMPRESA UM LTDA");
    EXPECT_EQ(r[10].toString(), kPayerName);
    EXPECT_EQ(r[11].toString(), "admin");

    // The re-send is listed in its own month, and re-sent from the pop-up menu.
    searchMonth("17/12/2020");
    ASSERT_EQ(column("assunto"), QStringList{"FW:Pedido de nota UM"});
    ui::clickCell(grid(), 0, "assunto");
    auto *popup = child<QMenu>("popup_mail");
    QWidget *cells = grid()->viewport();
    const QPoint at = grid()->visualRect(grid()->model()->index(0, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &menuEvent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QAction *resend = popup->findChild<QAction *>("Reenviaremail1");
    ASSERT_NE(resend, nullptr);
    EXPECT_EQ(resend->text(), "Reenviar e-mail");
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(resend).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail->messages().size() == 2; }));
    EXPECT_EQ(mail->messages()[1].header("Subject"), "FW:FW:Pedido de nota UM");
    EXPECT_EQ(resent().size(), 2);
    EXPECT_EQ(resent()[1][8].toDate(), QDate(2020, 2, 1));
    EXPECT_EQ(grid()->model()->rowCount(), 2);
}

// The server dropped the program's connection: the search reads the month all
// the same. The log refuses the re-send's row: the e-mail went, and the user
// is told that it was not logged.
TEST_F(MailLogTest, ALostConnectionIsReadAgainAndARefusedLogRowIsSaid)
{
    open();
    {
        QSqlQuery q = runSql(dm->my_conexao_med, "select connection_id()", {});
        ASSERT_TRUE(q.next());
        const qlonglong id = q.value(0).toLongLong();
        q.finish();
        dbs->exec(dbs->clientDb(), QString("kill %1").arg(id));
    }
    searchMonth("01/03/2020");
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();

    dbs->exec(dbs->clientDb(), "create trigger recusa_log before insert on cont_mail_notas for each row "
                               "signal sqlstate '45000' set message_text = 'recusado pelo teste'");
    ui::click(child<QPushButton>("Button10"));
    EXPECT_EQ(mail->messages().size(), 1);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Não gerado o log de envio de e-mail: "))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->errors[0].contains("recusado pelo teste"));
    EXPECT_TRUE(resent().isEmpty());
}

// The answer to the commit of the re-send's log row is lost after the server
// stored it: the row is looked for (its moment as the column keeps it, to the
// second), found, told as stored, and there once.
TEST_F(MailLogTest, AResendLogRowWhoseCommitAnswerWasLostIsFoundStored)
{
    fixedClock->set(QDateTime(QDate(2020, 12, 17), QTime(9, 30, 0, 600)));
    open();
    searchMonth("01/03/2020");
    ui::clickCell(grid(), 1, "assunto");
    {
        zubtest::LostCommit lost({"insert into cont_mail_notas", true});
        ui::click(child<QPushButton>("Button10"));
        EXPECT_EQ(lost.lost(), 1);
    }
    EXPECT_EQ(mail->messages().size(), 1);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(prompts->messages, QStringList{storedAfterLossMessage("o log de envio de e-mail está gravado")});
    const QList<QVariantList> rows = resent();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][4].toString(), "FW:Pedido de nota UM");
    EXPECT_EQ(rows[0][6].toDateTime(), QDateTime(QDate(2020, 12, 17), QTime(9, 30)));
}

// The company's server takes the re-sent message and never answers: the
// screen is held while the window goes on answering (closing it waits), the
// send comes back at its limit saying that the server may have taken the
// message, and nothing is logged as sent.
TEST_F(MailLogTest, AResendToAServerThatNeverAnswersIsNotLogged)
{
    zubtest::SmtpServer hung(mail->password(), zubtest::SmtpServer::Behaviour::HangsAfterData);
    settings().mailPort = hung.port();
    settings().mailCaFile = hung.caFile();
    zubtest::QuickMailLimit quick(1000);
    open();
    searchMonth("01/03/2020");
    ui::clickCell(grid(), 1, "assunto");

    // Closing the window waits for the send, which offers no "Cancelar".
    bool heldWhileSending = false, closeRefused = false;
    const zubtest::OnFirstMessage whileSending(hung, [&] {
        heldWhileSending = !win->screen("pn_mail")->isEnabled() && !win->menuBar()->isEnabled();
        closeRefused = !win->close() && win->isVisible();
    });
    ui::click(child<QPushButton>("Button10"));
    EXPECT_TRUE(whileSending.done());
    EXPECT_TRUE(heldWhileSending);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(prompts->messages.contains("Aguarde o fim do trabalho em andamento para fechar o programa."))
        << prompts->messages.join('\n').toStdString();
    EXPECT_TRUE(win->screen("pn_mail")->isEnabled());
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Erro ao tentar enviar: não se sabe se o servidor aceitou a mensagem"))
        << prompts->errors[0].toStdString();
    EXPECT_EQ(hung.messages().size(), 1);
    EXPECT_TRUE(resent().isEmpty());
}

// The message is shown as text only: an image or a style sheet it names on
// this computer is not read, and a link is not followed.
TEST_F(MailLogTest, TheViewerLoadsNothingTheMessageNames)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("imagem.png");
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    const QUrl url = QUrl::fromLocalFile(png);
    dbs->exec(dbs->clientDb(), "update cont_mail_notas set mensagem=? where empresa='EMPRESA DOIS LTDA'",
              {"<html><head><link rel='stylesheet' href='" + url.toString() + "'></head><body><p>TEXTO <img src='" +
               url.toString() + "'> <a href='" + url.toString() + "'>link</a></p></body></html>"});
    open();
    searchMonth("01/03/2020");
    auto *view = child<HtmlView>("wb_mail");
    EXPECT_TRUE(viewer().startsWith("TEXTO")) << viewer().toStdString();
    EXPECT_TRUE(view->document()->resource(QTextDocument::ImageResource, url).isNull());
    EXPECT_TRUE(view->document()->resource(QTextDocument::StyleSheetResource, url).isNull());
    // A link's target is not opened, not even when asked for.
    EXPECT_FALSE(view->openLinks());
    view->setSource(url);
    EXPECT_FALSE(view->toPlainText().contains("PNG"));
}

// Every hostile text pasted into the search edit filters without a word and
// stays as pasted; pasted into the month picker, it is refused and kept, and
// the search lists nothing new.
TEST_F(MailLogTest, PastedTextsFilterOrAreRefusedAndKept)
{
    open();
    searchMonth("01/03/2020");
    auto *edit = child<QLineEdit>("ed_busca_mail");
    auto *dtp = child<DatePicker>("dtp_mail");
    for (const zubtest::HostileText &h : zubtest::hostileTexts()) {
        SCOPED_TRACE(h.what);
        prompts->clear();
        ui::paste(edit, h.text);
        EXPECT_EQ(edit->text(), h.text);
        EXPECT_TRUE(prompts->shown.isEmpty());
        ui::click(child<QPushButton>("bt_limpa_busca_mail"));

        ui::paste(dtp, h.text);
        ui::click(child<QPushButton>("Button31"));
        EXPECT_EQ(dtp->text(), h.text);
        EXPECT_TRUE(prompts->errors.join('\n').contains(invalidValueMessage("Mês", h.text)))
            << prompts->errors.join('\n').toStdString();
        EXPECT_EQ(grid()->model()->rowCount(), 2);
        ui::type(dtp, "01/03/2020");
        ui::tab(dtp);
    }
}

} // namespace
