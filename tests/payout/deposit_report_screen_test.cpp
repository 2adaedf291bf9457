// The deposit screen's report buttons as a user clicks them: the PDF button's
// save dialog, the PDF read back as text, the CSV's bytes in the work folder
// and the report's e-mail received by a local mail server; the print button's
// Output Options, printer and preview; the "zub" CSV of Button39; and no
// report, CSV or e-mail after a run that was refused.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QRegularExpression>

#include "core/base/settings.h"
#include "core/data/u_dm.h"
#include "payout/deposit_run.h"
#include "payout/deposit_screen_fixture.h"
#include "support/pdftext.h"
#include "support/qtprint.h"
#include "support/reportdialogs.h"
#include "support/smtpserver.h"

using namespace zub;
using namespace depfix;
namespace ui = zubtest::ui;

namespace {

const QString kPayerMailbox = QStringLiteral("pagador@hospital.test");
// The preset name of the fixture's month: place, month and payer.
const QString kPreset = kPlaceA + " 2020-11 - " + kPayerName;
// The CSV of the fixture's one group-company invoice.
const QByteArray kCsv = "r_social_zub;nome;n_banco;ag;cc;cnpj_prest;nota;liquido_nota;\r\n"
                        "GRUPO TESTE SERVICOS MEDICOS LTDA;PAULO SOCIO TESTE;1;0001;1111-1;11222333000181;"
                        "1,044.00;958.91;\r\n";

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DepositReportScreenTest : public zubtest::WithMailServer<DepositScreen> {
protected:
    void SetUp() override
    {
        WithMailServer::SetUp();
        // The payer's own mail account, and a register invoice linked to the
        // group company's row.
        dbs->exec(dbs->clientDb(),
                  "update prestador set mail_remet=?, mail_remet_serv=?, mail_remet_pass=? where id_prest=?",
                  {kPayerMailbox, mail->host(), mail->password(), kPayer});
        dbs->exec(dbs->clientDb(), "insert into contnotas (num_nota, status_nota) values ('7788', 'EMITIDA')");
        dbs->exec(dbs->clientDb(), "update zubernacolo set zub_id_nota=(select max(id_cont) from contnotas) "
                                   "where id_nome=?",
                  {kPartner});
    }
    // The screen through its menu, on the fixture's month, payer and place.
    void openOnTheMonth(const QString &payer = kPayerName)
    {
        openScreen();
        typeWorkDate("10/11/2020");
        ui::pick(child<QComboBox>("dbl_pagador_gera_dep"), payer);
        ui::pick(child<QComboBox>("ddbl_loc_dep1"), kPlaceA);
    }

    QString workFile(const QString &name) const { return QDir(settings().workPath()).filePath(name); }
    void click(const char *button) { ui::click(child<QPushButton>(button)); }
    // The text of every page of a PDF, joined.
    static QString pdfText(const QString &path) { return zubtest::pdfPages(path).join(u'\f'); }
};

TEST_F(DepositReportScreenTest, PdfButtonWritesTheReportAndTheCsvAndMailsThePdf)
{
    openOnTheMonth();
    QTest::mouseClick(child<QCheckBox>("chb_env_relat"), Qt::LeftButton);
    // Saved in a folder of the user's choice, without an extension.
    const QString chosen = work->path() + "/relatorios/deposito";
    QDir().mkpath(work->path() + "/relatorios");
    prompts->files.push_back(chosen);
    prompts->inputs.push_back("financeiro@destino.test");
    click("bt_gera_relat_dep_pdf");

    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_TRUE(prompts->shown.contains("input: Envio do relatorio de " + kPayerName + " - " + kPayerMailbox +
                                        " Digite o e-mail destino abaixo :"))
        << prompts->shown.join('\n').toStdString();
    // The run ran first: its totals are on the screen.
    EXPECT_EQ(label("lb_num_dep_plant"), "2");

    // The PDF, with the default extension.
    const QString pdf = chosen + ".PDF";
    const QStringList pages = zubtest::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    const QString text = pages.join(u'\f');
    for (const QString &expected :
         {QString("Lista para depósito(Profissionais)"), "TRABALHOS EM: " + kPlaceA, QString("NO MÊS: 2020-11"),
          "Pagador : " + kPayerName, kPartnerName, QString("857.00"), kOtherName, QString("375.40"),
          // (the group company's name cut at its column)
          QString("Lista para depósito por Empresas"), "1-" + kGroupName.left(28), QString("7788"), QString("EMITIDA"), kOutsideName,
          QString("DOC/TED : R$ 13.00"), QString("Soma do total dos depósitos: R$ 1,232.4")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de %1 - data: ").arg(pages.size())));
    EXPECT_TRUE(pages[0].contains("17/12/2020"));
    // The caption's end: the program's version.
    EXPECT_TRUE(text.contains(QRegularExpression("versão: +" + QRegularExpression::escape(win->windowTitle().right(11).trimmed()))))
        << win->windowTitle().toStdString();

    // The CSV: in the work folder, under the PDF's file name.
    EXPECT_EQ(fileBytes(workFile("deposito.PDF.csv")), kCsv);

    // The e-mail, from the payer's own mailbox, with the PDF attached by its full path.
    const QList<zubtest::ReceivedMail> sent = mail->messages();
    ASSERT_EQ(sent.size(), 1);
    const zubtest::ReceivedMail &m = sent[0];
    EXPECT_EQ(m.login, kPayerMailbox);
    EXPECT_EQ(m.header("Subject"), "Producao " + kPlaceA + " 2020-11 - " + kPayerName);
    EXPECT_TRUE(m.header("From").contains(kPayerName)) << m.header("From").toStdString();
    EXPECT_EQ(m.rcptTos, QStringList{"financeiro@destino.test"});
    EXPECT_TRUE(m.html.contains("Producao: deposito.PDF")) << m.html.toStdString();
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].fileName, "deposito.PDF");
    EXPECT_EQ(m.attachments[0].data, fileBytes(pdf));

    // A refused login says why; the files are written all the same (the PDF
    // over the first one, as the user answered).
    dbs->exec(dbs->clientDb(), "update prestador set mail_remet_pass='errada' where id_prest=?", {kPayer});
    QFile::remove(workFile("deposito.PDF.csv"));
    prompts->clear();
    prompts->files.push_back(pdf);
    prompts->answers.push_back(mrYes);
    prompts->inputs.push_back("financeiro@destino.test");
    click("bt_gera_relat_dep_pdf");
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Erro ao tentar enviar: ")) << prompts->errors[0].toStdString();
    EXPECT_TRUE(prompts->shown.contains("question: O arquivo \"deposito.PDF\" já existe.\nDeseja substituí-lo?"))
        << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(mail->messages().size(), 1);
    EXPECT_EQ(fileBytes(workFile("deposito.PDF.csv")), kCsv);

    // A typed entry that is no e-mail address is named and left out; the
    // others receive the report.
    dbs->exec(dbs->clientDb(), "update prestador set mail_remet_pass=? where id_prest=?", {mail->password(), kPayer});
    mail->clear();
    prompts->clear();
    prompts->files.push_back(pdf);
    prompts->answers.push_back(mrYes);
    prompts->inputs.push_back("financeiro@destino.test, a@b%c@d");
    click("bt_gera_relat_dep_pdf");
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_TRUE(prompts->messages.contains(
        "O e-mail do relatório foi enviado; endereço(s) de e-mail inválido(s), não usado(s): a@b%c@d"))
        << prompts->messages.join('\n').toStdString();
    ASSERT_EQ(mail->messages().size(), 1);
    EXPECT_EQ(mail->messages()[0].rcptTos, QStringList{"financeiro@destino.test"});
}

// The payer's server takes the report and never answers: the screen is held
// while the window goes on answering, and the send comes back at its limit
// saying that the server may have taken the message.
TEST_F(DepositReportScreenTest, AReportMailToAServerThatNeverAnswersSaysSo)
{
    zubtest::SmtpServer hung(mail->password(), zubtest::SmtpServer::Behaviour::HangsAfterData);
    settings().mailPort = hung.port();
    settings().mailCaFile = hung.caFile();
    zubtest::QuickMailLimit quick(1000);
    openOnTheMonth();
    QTest::mouseClick(child<QCheckBox>("chb_env_relat"), Qt::LeftButton);
    prompts->files.push_back(work->path() + "/deposito");
    prompts->inputs.push_back("financeiro@destino.test");
    // The report is written first; while its e-mail waits for the server, the screen is held.
    bool heldWhileSending = false;
    const zubtest::OnFirstMessage whileSending(hung, [&] {
        heldWhileSending = !win->screen("pn_gera_depositos")->isEnabled() && !win->menuBar()->isEnabled();
    });
    click("bt_gera_relat_dep_pdf");
    EXPECT_TRUE(whileSending.done());
    EXPECT_TRUE(heldWhileSending);
    EXPECT_TRUE(win->screen("pn_gera_depositos")->isEnabled());
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors[0].startsWith("Erro ao tentar enviar: não se sabe se o servidor aceitou a mensagem"))
        << prompts->errors[0].toStdString();
}

// A PDF of that name is there already (the name typed without its extension,
// which the program adds): it is replaced only when the user answers "Sim";
// "Não" shows the dialog again, where another name or Cancelar follows.
TEST_F(DepositReportScreenTest, SavingTheReportOverAFileThatIsThereAsksFirst)
{
    const QString folder = work->path() + "/relatorios";
    QDir().mkpath(folder);
    const QString kept = folder + "/deposito.PDF";
    const struct {
        const char *what;
        QStringList files; // the dialog's answers, in order
        int answer;
        QStringList pdfs; // the folder's PDFs afterwards
        QString csv;      // the CSV's name
    } cases[] = {
        {"Não, then another name", {folder + "/deposito", folder + "/outro"}, mrNo, {"deposito.PDF", "outro.PDF"},
         "outro.PDF.csv"},
        {"Não, then Cancelar", {folder + "/deposito", QString()}, mrNo, {"deposito.PDF"}, kPreset + ".csv"},
        {"Sim", {folder + "/deposito"}, mrYes, {"deposito.PDF"}, "deposito.PDF.csv"},
    };
    openOnTheMonth();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("o relatório de ontem");
        old.close();
        prompts->clear();
        for (const QString &f : c.files)
            prompts->files.push_back(f);
        prompts->answers.push_back(c.answer);
        click("bt_gera_relat_dep_pdf");
        EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
        EXPECT_EQ(prompts->shown.filter("question: "),
                  QStringList{"question: O arquivo \"deposito.PDF\" já existe.\nDeseja substituí-lo?"});
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), c.pdfs);
        // The old report stays unless the user said "Sim"; a new one is a PDF.
        EXPECT_EQ(fileBytes(kept) == "o relatório de ontem", c.answer == mrNo);
        for (const QString &pdf : c.pdfs) {
            const bool untouched = folder + "/" + pdf == kept && c.answer == mrNo;
            EXPECT_EQ(fileBytes(folder + "/" + pdf).startsWith("%PDF"), !untouched) << pdf.toStdString();
        }
        EXPECT_EQ(fileBytes(workFile(c.csv)), kCsv);
    }
}

TEST_F(DepositReportScreenTest, ACancelledSaveDialogWritesTheCsvUnderTheCleanedPresetAndOffersNoMail)
{
    // A payer's name with a path separator in it.
    dbs->exec(dbs->clientDb(), "update prestador set r_social='HOSPITAL PAGADOR S/A' where id_prest=?", {kPayer});
    openOnTheMonth("HOSPITAL PAGADOR S/A");
    QTest::mouseClick(child<QCheckBox>("chb_env_relat"), Qt::LeftButton);
    prompts->files.push_back(QString()); // cancelled
    click("bt_gera_relat_dep_pdf");

    // No input box was asked (the scripted prompts fail on one), no PDF anywhere.
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    EXPECT_EQ(fileBytes(workFile(kPlaceA + " 2020-11 - HOSPITAL PAGADOR S-A.csv")), kCsv);
    EXPECT_EQ(QDir(settings().workPath()).entryList({"*.PDF", "*.pdf"}, QDir::Files), QStringList{});
    EXPECT_TRUE(mail->messages().isEmpty());
}

// A run that a guard refused, or a typed date that was refused, leaves no
// report, no CSV and no e-mail: no dialog is opened, no file written; the
// previous run's lists are never printed under a new heading.
TEST_F(DepositReportScreenTest, NoReportCsvOrMailAfterARefusedRun)
{
    openOnTheMonth();
    zubtest::ScriptedReportDialogs dialogs;
    QTest::mouseClick(child<QCheckBox>("chb_env_relat"), Qt::LeftButton);
    clickRun();
    ASSERT_NE(depositResult(), nullptr);

    // Both buttons: the run's refusal is shown and nothing else happens.
    const auto expectNothingAfter = [&](const QString &refusal) {
        for (const char *button : {"bt_gera_relat_dep_pdf", "bt_gera_relat_dep_imp"}) {
            SCOPED_TRACE(button);
            prompts->clear();
            click(button);
            const QString shown = prompts->shown.join('\n');
            EXPECT_TRUE(shown.contains(refusal)) << shown.toStdString();
            EXPECT_FALSE(shown.contains("save:")) << shown.toStdString();
            EXPECT_TRUE(dialogs.asked.isEmpty());
        }
    };
    {
        SCOPED_TRACE("a typed work date refused");
        ui::paste(child<DatePicker>("dtp_trab"), "31/02/2020");
        expectNothingAfter("Valor inválido em Mes Trabalhado: 31/02/2020");
    }
    {
        SCOPED_TRACE("no payer");
        typeWorkDate("10/11/2020");
        dbs->exec(dbs->clientDb(), "delete from prestador where id_prest=?", {kPayer});
        openScreen();
        ASSERT_EQ(child<QComboBox>("dbl_pagador_gera_dep")->currentText(), "");
        expectNothingAfter("Selecione a fonte pagadora !! ");
    }
    EXPECT_EQ(QDir(settings().workPath()).entryList(QDir::Files), QStringList{});
    EXPECT_TRUE(mail->messages().isEmpty());
}

TEST_F(DepositReportScreenTest, PrintButtonAsksOutputOptionsEveryTime)
{
    openOnTheMonth();
    zubtest::ScriptedReportDialogs dialogs;
    // The printer the user picks; the run goes first.
    dialogs.destination = ReportDestination::Printer;
    dialogs.printerFile = work->path() + "/impresso.pdf";
    click("bt_gera_relat_dep_imp");
    EXPECT_EQ(dialogs.asked, (QStringList{"Output Options", "print"}));
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
    const QString printed = pdfText(dialogs.printerFile);
    EXPECT_TRUE(printed.contains(kPartnerName)) << printed.toStdString();
    EXPECT_TRUE(printed.contains("7788"));

    // After a PDF, the print button still asks where to (and leaves that PDF alone).
    prompts->files.push_back(work->path() + "/arquivo.pdf");
    click("bt_gera_relat_dep_pdf");
    const QByteArray pdf = fileBytes(work->path() + "/arquivo.pdf");
    ASSERT_FALSE(pdf.isEmpty());
    dialogs.asked.clear();
    dialogs.destination.reset(); // cancelled in Output Options
    click("bt_gera_relat_dep_imp");
    EXPECT_EQ(dialogs.asked, QStringList{"Output Options"});
    EXPECT_EQ(fileBytes(work->path() + "/arquivo.pdf"), pdf);
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

TEST_F(DepositReportScreenTest, PreviewOpensWithTheReportsPages)
{
    openOnTheMonth();
    // The program's own windows: Output Options offers the preview first.
    zubtest::whenShown("Output Options", [](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    int pages = -1;
    zubtest::whenShown("Report Preview", [&](QWidget *w) {
        pages = w->findChild<QPrintPreviewWidget *>()->pageCount();
        static_cast<QDialog *>(w)->reject();
    });
    click("bt_gera_relat_dep_imp");
    EXPECT_EQ(pages, 3); // professionals, banks, companies
    EXPECT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('\n').toStdString();
}

TEST_F(DepositReportScreenTest, Button39WritesTheZubCsvOfTheCurrentRunOnly)
{
    // No run (this one was refused: no payer): it says so and leaves the
    // file there untouched.
    openScreen();
    typeWorkDate("10/11/2020");
    clickRun();
    ASSERT_EQ(prompts->messages, QStringList{"Selecione a fonte pagadora !! "});
    QDir().mkpath(settings().workPath());
    QFile old(workFile("zub.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("anterior");
    old.close();
    prompts->clear();
    click("Button39");
    EXPECT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(fileBytes(workFile("zub.csv")), "anterior");
    openOnTheMonth();

    // After a printed report the run's lists are still there to write.
    zubtest::ScriptedReportDialogs dialogs;
    dialogs.destination = ReportDestination::Printer;
    dialogs.printerFile = work->path() + "/impresso.pdf";
    click("bt_gera_relat_dep_imp");
    prompts->clear();
    click("Button39");
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('\n').toStdString();
    EXPECT_EQ(fileBytes(workFile("zub.csv")), kCsv);
}

} // namespace
