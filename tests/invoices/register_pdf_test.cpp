// The invoice PDF members that only the register has, over a list and controls
// like the register's: removing a PDF after the user confirms, and scanning a
// page through SANE's test backend (enabled for this test alone by a
// configuration folder of its own) onto the invoice current when the scan
// started, with its copy file in the work folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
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
#include "support/dmfixture.h"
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

} // namespace
