// The invoice PDF members that only the register has, over a list and controls
// like the register's: removing a PDF after the user confirms, and scanning a
// page through SANE's test backend (enabled for this test alone by a
// configuration folder of its own) onto the invoice current when the scan
// started, with its copy file in the work folder. And, through the main
// window, the window that shows an invoice's PDF large enough to read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QTemporaryDir>
#include <QTest>

#include "core/base/pdf.h"
#include "core/base/settings.h"
#include "core/kit/dbgrid.h"
#include "core/shell/scanner.h"
#include "invoices/invoice_fixture.h"
#include "invoices/invoice_pdf.h"
#include "invoices/invoice_scan.h"
#include "invoices/notas.h"
#include "invoices/notas_fixture.h"
#include "support/dmfixture.h"
#include "support/shellfixture.h"
#include "support/sanetest.h"
#include "support/ui.h"

using namespace zub;
namespace ui = zubtest::ui;

namespace {

class RegisterPdfTest : public zubtest::DmTest {
protected:
    void SetUp() override
    {
        DmTest::SetUp();
        clock = std::make_unique<zubtest::FixedClock>(QDateTime(QDate(2020, 12, 17), QTime(9, 30)));
        settings().workFolder = work.path() + "/zubernacolo";
        invfix::clearNotas(dbs);
        comPdf = invfix::insertNota(dbs, {.num = "1", .img = zubtest::makePdf(1), .sistema = "s"});
        semPdf = invfix::insertNota(dbs, {.num = "2", .sistema = "s"});
        notas = scratchDataSet("cds_not", "select id_cont,num_nota from contnotas order by id_cont",
                               "id_cont:i:key num_nota:s15");
        notas->open();
    }
    QVariantList row(int id) const
    {
        return dbs->rows(dbs->clientDb(), "select img_nota, nota_do_sistema from contnotas where id_cont=?", {id})
            .first();
    }

    std::unique_ptr<zubtest::FixedClock> clock;
    QTemporaryDir work;
    ClientDataSet *notas = nullptr;
    int comPdf = 0, semPdf = 0;
};

TEST_F(RegisterPdfTest, RemovingAPdfAsksFirstAndMakesTheInvoiceOrdinary)
{
    QWidget screen;
    QPdfDocument document;
    auto *viewer = new QPdfView(&screen);
    InvoicePdf pdf({.screen = &screen, .document = &document, .viewer = viewer, .fitPage = true, .invoices = notas},
                   &screen);
    ASSERT_TRUE(notas->locate("id_cont", comPdf));
    pdf.view();
    EXPECT_EQ(viewer->document(), &document);
    EXPECT_EQ(viewer->zoomMode(), QPdfView::ZoomMode::FitInView);

    prompts->answers.push_back(mrCancel);
    pdf.remove();
    EXPECT_FALSE(row(comPdf).at(0).isNull());
    prompts->answers.push_back(mrYes);
    pdf.remove();
    const QString asked =
        QStringLiteral("question: Deseja DELETAR a imagem da NOTA / CUPON ? %1 ou CANCELAR").arg(comPdf);
    EXPECT_EQ(prompts->shown, (QStringList{asked, asked}));
    EXPECT_TRUE(row(comPdf).at(0).isNull());
    EXPECT_EQ(row(comPdf).at(1), "n");
    // The lists' flag follows the PDF, whoever writes it.
    const QString flag = "select tem_img from contnotas where id_cont=?";
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), flag, {comPdf}).toInt(), 0);
    dbs->exec(dbs->clientDb(), "update contnotas set img_nota='%PDF' where id_cont=?", {semPdf});
    EXPECT_EQ(dbs->scalar(dbs->clientDb(), flag, {semPdf}).toInt(), 1);
    EXPECT_EQ(viewer->document(), nullptr);
    // Viewing it now leaves the viewer off, without a word.
    pdf.view();
    EXPECT_EQ(viewer->document(), nullptr);
    EXPECT_TRUE(prompts->errors.isEmpty());

    // An invoice removed meanwhile by another office: the removal says so.
    dbs->exec(dbs->clientDb(), "delete from contnotas where id_cont=?", {comPdf});
    prompts->answers.push_back(mrYes);
    pdf.remove();
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.at(0).contains(QStringLiteral("a nota %1 não existe mais").arg(comPdf)));
}

TEST_F(RegisterPdfTest, AScannedPageIsStoredOnTheInvoiceCurrentWhenTheScanStarted)
{
    zubtest::SaneTestBackend backend;
    Scanner scanner;
    QComboBox sources;
    QLabel picture;
    picture.resize(120, 150);
    InvoiceScan scan(&scanner, &sources, &picture, notas, nullptr);
    QList<int> stored;
    QObject::connect(&scan, &InvoiceScan::stored, [&](int id) { stored << id; });

    ASSERT_TRUE(notas->locate("id_cont", semPdf));
    // The first scan reads the list of scanners first, then scans from the first.
    scan.BtnScanWithoutDialogClick();
    // The user moves on in the list while the scanner works.
    notas->first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored.isEmpty() || !prompts->errors.isEmpty(); }, 30000));
    ASSERT_TRUE(prompts->errors.isEmpty()) << prompts->errors.join('|').toStdString();
    EXPECT_EQ(stored, QList<int>{semPdf});
    EXPECT_EQ(sources.count(), 1);
    EXPECT_EQ(sources.currentData().toString(), "test:0");
    EXPECT_FALSE(picture.pixmap().isNull());

    const QVariantList r = row(semPdf);
    EXPECT_EQ(r.at(1), "n");
    const QByteArray pdf = r.at(0).toByteArray();
    QPdfDocument doc;
    QFile copy(QDir(settings().workPath()).filePath("UserStream_novo09-30.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), pdf);
    copy.close();
    ASSERT_EQ(doc.load(copy.fileName()), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 1);
    // The page is the picture's size: 80 x 100 mm at 50 dots per inch.
    EXPECT_EQ(doc.pagePointSize(0).toSize(), QSize(157, 196));
    // The other invoice kept its own PDF.
    EXPECT_EQ(pdfPageCount(row(comPdf).at(0).toByteArray()), 1);

    // A second scan in the same minute replaces the copy and stores on its own invoice.
    stored.clear();
    ASSERT_TRUE(notas->locate("id_cont", comPdf));
    scan.BtnReloadSourcesClick();
    scanner.waitIdle();
    scan.BtnScanWithoutDialogClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored.isEmpty(); }, 30000));
    EXPECT_EQ(stored, QList<int>{comPdf});
    const QByteArray second = row(comPdf).at(0).toByteArray();
    EXPECT_EQ(pdfPageCount(second), 1);
    EXPECT_EQ(row(semPdf).at(0).toByteArray(), pdf);
    EXPECT_EQ(QDir(settings().workPath()).entryList({"UserStream_novo*"}, QDir::Files),
              QStringList{"UserStream_novo09-30.pdf"});
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), second);
}

TEST_F(RegisterPdfTest, WithoutSaneTheUserIsToldAndNothingChanges)
{
    Scanner scanner(QStringLiteral("libsane-que-nao-existe.so.1"));
    QComboBox sources;
    QLabel picture;
    InvoiceScan scan(&scanner, &sources, &picture, notas, nullptr);
    scan.prepare();
    // The list is asked for once the register is drawn: that says nothing either.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts->shown.isEmpty());
    scan.BtnReloadSourcesClick();
    scan.BtnScanWithoutDialogClick();
    const QString msg = "Driver Twain nao esta instalado... voce deve instalar um escaner no seu computador";
    EXPECT_EQ(prompts->messages, (QStringList{msg, msg}));
    EXPECT_EQ(sources.count(), 0);
    EXPECT_TRUE(row(semPdf).at(0).isNull());
}

// Where the reading window goes: a page's whole width at its printed size
// with room around it, as tall as nine tenths of the screen, centred; on a
// screen narrower than that, the screen's width less room for the frame.
TEST(ReadingWindow, TakesAPagesPrintedWidthWhereTheScreenHasIt)
{
    // An A4 page is 595 points: 794 pixels at 96 dots per inch.
    const struct {
        QRect tela, janela;
    } casos[] = {
        {{0, 0, 1366, 768}, {266, 38, 834, 691}},
        {{0, 0, 1920, 1040}, {543, 52, 834, 936}},
        {{0, 0, 800, 600}, {8, 30, 784, 540}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(readingWindowGeometry(c.tela, 794, 40), c.janela) << c.tela.width();
}

class RegisterReadingTest : public zubtest::NotasTest {};

// "Visualiza imagem da nota" and "Ver nota" open the invoice's PDF in a window
// of its own, over the screen, with the page's whole width in sight at about
// its printed size; it stays while its invoice is the one chosen and goes
// when another one is, or another screen comes to the front. A double click
// shows the panel's small viewer alone, and an invoice without PDF opens nothing.
TEST_F(RegisterReadingTest, TheViewButtonOpensThePdfLargeEnoughToRead)
{
    const int a = invfix::insertNota(dbs, {.prestador = 201, .tomador = 19, .num = "1", .emissao = {2020, 12, 2},
                                           .compet = {2020, 12, 2}, .img = zubtest::makePdf(2, zubtest::kA4)});
    const int b = invfix::insertNota(dbs, {.prestador = 201, .tomador = 19, .num = "2", .emissao = {2020, 12, 3},
                                           .compet = {2020, 12, 3}, .img = zubtest::makePdf(1, zubtest::kA5)});
    invfix::insertNota(dbs, {.prestador = 201, .tomador = 19, .num = "3", .emissao = {2020, 12, 4},
                             .compet = {2020, 12, 4}});
    abre();
    auto *grid = w<DbGrid>("dbg_not1");
    ui::clickCell(grid, 0, "num_nota");
    clica("bt_busca_img_nota");
    auto *janela = child<QDialog>("dlg_imagem_nota");
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(janela->isModal());
    EXPECT_EQ(janela->windowTitle(), QString("Imagem da nota 1 (ID %1)").arg(a));
    auto *pagina = janela->findChild<QPdfView *>("pdfv_imagem_nota");
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->document(), win->gt_pdf_nota);
    EXPECT_EQ(win->gt_pdf_nota->pageCount(), 2);
    QApplication::processEvents();
    // The whole width in sight, at (nearly) the printed size the screen allows.
    EXPECT_EQ(pagina->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    EXPECT_EQ(pagina->horizontalScrollBar()->maximum(), 0);
    const QRect tela = janela->screen()->availableGeometry();
    EXPECT_TRUE(tela.contains(janela->frameGeometry()));
    const double impressa = zubtest::kA4.width() * janela->screen()->logicalDotsPerInch() / 72.0;
    const int mostrada = pagina->viewport()->width() - pagina->documentMargins().left() -
                         pagina->documentMargins().right();
    EXPECT_GE(mostrada, std::min(0.9 * impressa, 0.9 * tela.width()));
    EXPECT_GT(mostrada, 3 * w<QPdfView>("pdfv_nota")->width());
    // "+" goes one step past the fitted size.
    ui::click(janela->findChild<QAbstractButton *>("bt_z_in_imagem"));
    EXPECT_EQ(pagina->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_GT(pagina->zoomFactor() * impressa, mostrada);

    ui::clickCell(grid, 1, "num_nota");
    EXPECT_FALSE(janela->isVisible());
    child<QAction>("Vernota1")->trigger();
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), QString("Imagem da nota 2 (ID %1)").arg(b));
    EXPECT_EQ(pagina->zoomMode(), QPdfView::ZoomMode::FitToWidth);

    ui::doubleClickCell(grid, 0, "num_nota");
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(w<QPdfView>("pdfv_nota")->document(), win->gt_pdf_nota);
    clica("bt_busca_img_nota");
    EXPECT_TRUE(janela->isVisible());
    openScreen("Anlisefiscal1", "pn_analisefiscal");
    EXPECT_FALSE(janela->isVisible());

    openScreen("Notas_fiscais", "pn_notas");
    ui::clickCell(grid, 2, "num_nota");
    clica("bt_busca_img_nota");
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(prompts->shown.isEmpty()) << prompts->shown.join('|').toStdString();
}

} // namespace
