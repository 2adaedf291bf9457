// PDF files in memory: merged in order, a picture made one page of its size,
// and the file names made from company names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QTest>

#include "core/base/helpers.h"
#include "core/base/pdf.h"
#include "core/kit/pdfviewer.h"
#include "support/samplepdf.h"

using namespace zub;

namespace {

// The size of each page of a PDF, as Qt's own reader sees it.
QList<QSize> pageSizes(const QByteArray &pdf)
{
    QPdfDocument doc;
    EXPECT_TRUE(loadPdfBytes(&doc, pdf));
    QList<QSize> out;
    for (int i = 0; i < doc.pageCount(); ++i)
        out << doc.pagePointSize(i).toSize();
    return out;
}

using zubtest::kA4;
using zubtest::kA5;
using zubtest::makePdf;

TEST(PdfMerge, KeepsEveryPageInOrderAndLeavesOutWhatIsNoPdf)
{
    const QByteArray twoA4 = makePdf(2, kA4);
    const QByteArray oneA5 = makePdf(1, kA5);
    const QByteArray cut = twoA4.left(twoA4.size() / 3);
    const PdfMerge m = mergePdfs({twoA4, QByteArray("not a pdf at all"), oneA5, cut, QByteArray()});
    EXPECT_EQ(m.pages, 3);
    EXPECT_EQ(m.unreadable, (QList<int>{1, 3, 4}));
    EXPECT_EQ(pdfPageCount(m.pdf), 3);
    EXPECT_EQ(pageSizes(m.pdf), (QList<QSize>{kA4.toSize(), kA4.toSize(), kA5.toSize()}));
    // The other order gives the other order of pages: nothing is sorted or kept from before.
    const PdfMerge back = mergePdfs({oneA5, twoA4});
    EXPECT_EQ(pageSizes(back.pdf), (QList<QSize>{kA5.toSize(), kA4.toSize(), kA4.toSize()}));
    // The same pages give the same file.
    EXPECT_EQ(mergePdfs({twoA4, oneA5}).pdf, mergePdfs({twoA4, oneA5}).pdf);
}

TEST(PdfMerge, NothingReadableGivesNoFile)
{
    const PdfMerge none = mergePdfs({});
    EXPECT_TRUE(none.pdf.isEmpty());
    EXPECT_EQ(none.pages, 0);
    const PdfMerge bad = mergePdfs({QByteArray("%PDF-1.4 broken")});
    EXPECT_TRUE(bad.pdf.isEmpty());
    EXPECT_EQ(bad.unreadable, QList<int>{0});
    EXPECT_EQ(pdfPageCount(QByteArray("%PDF-1.4 broken")), -1);
}

// What keeps a file from being kept as a PDF: a whole, open PDF passes (one
// updated at its end too); no header, a file cut short and any encryption do
// not, even where a viewer would still show something.
TEST(PdfFaults, OnlyAWholeOpenPdfPasses)
{
    const QByteArray page = makePdf(2, kA4);
    const QByteArray updated = zubtest::makePdfOfSize(20000);
    ASSERT_EQ(updated.size(), 20000);
    const struct {
        const char *what;
        QByteArray bytes;
        PdfFault fault;
    } cases[] = {
        {"a PDF", page, PdfFault::None},
        {"a PDF updated at its end", updated, PdfFault::None},
        {"text", QByteArray("nota fiscal\n%%EOF\n"), PdfFault::NotPdf},
        {"empty", QByteArray(), PdfFault::NotPdf},
        {"a header and nothing else", QByteArray("%PDF-1.4\n%%EOF\n"), PdfFault::NotPdf},
        {"cut in the middle", page.left(page.size() / 2), PdfFault::Truncated},
        {"cut before its end mark", page.left(page.lastIndexOf("%%EOF")), PdfFault::Truncated},
        {"with a password", zubtest::encryptPdf(page, "senha"), PdfFault::Encrypted},
        {"with the owner's restrictions only", zubtest::encryptPdf(page, ""), PdfFault::Encrypted},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pdfFault(c.bytes), c.fault) << c.what;
    // The update is read through: the page is still there.
    EXPECT_EQ(pageSizes(updated), QList<QSize>{kA4.toSize()});
}

TEST(PdfImage, OnePageOfThePicturesSize)
{
    QImage picture(157, 196, QImage::Format_RGB888);
    picture.fill(Qt::darkBlue);
    const QByteArray pdf = imageToPdf(picture);
    EXPECT_EQ(pageSizes(pdf), QList<QSize>{QSize(157, 196)});
    EXPECT_TRUE(imageToPdf(QImage()).isEmpty());
}

TEST(PdfViewer, LoadsBytesAndRefusesWhatIsNoPdf)
{
    QPdfDocument doc;
    EXPECT_TRUE(loadPdfBytes(&doc, makePdf(2, kA4)));
    EXPECT_EQ(doc.pageCount(), 2);
    // A second load replaces the first; the document reads from its own copy.
    QByteArray one = makePdf(1, kA5);
    EXPECT_TRUE(loadPdfBytes(&doc, one));
    one.fill('x');
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pagePointSize(0).toSize(), kA5.toSize());
    EXPECT_FALSE(loadPdfBytes(&doc, QByteArray("texto")));
    EXPECT_EQ(doc.pageCount(), 0);
}

// Zoom steps from a fitted page on, and the page dragged with the mouse as
// with a hand: the scroll bars follow the drag.
TEST(PdfViewer, ZoomsInStepsAndTheMouseDragsThePage)
{
    QPdfDocument doc;
    ASSERT_TRUE(loadPdfBytes(&doc, makePdf(2, kA4)));
    QPdfView view;
    view.resize(300, 300);
    PdfViewerControl control(&view, &doc, true);
    EXPECT_EQ(view.document(), nullptr);
    control.setOn(true);
    EXPECT_EQ(view.document(), &doc);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.zoomMode(), QPdfView::ZoomMode::FitInView);
    const double fitted = view.zoomFactor();
    control.zoomIn();
    EXPECT_EQ(view.zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_GT(view.zoomFactor(), fitted);
    for (int i = 0; i < 20; ++i)
        control.zoomIn();
    EXPECT_EQ(view.zoomFactor(), PdfViewerControl::zoomSteps().last());
    control.zoomOut();
    EXPECT_EQ(view.zoomFactor(), PdfViewerControl::zoomSteps().at(PdfViewerControl::zoomSteps().size() - 2));
    QApplication::processEvents();

    QScrollBar *h = view.horizontalScrollBar();
    QScrollBar *v = view.verticalScrollBar();
    h->setValue(400);
    v->setValue(400);
    QWidget *port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(200, 200));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 120), port->mapToGlobal(QPointF(150, 120)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_EQ(h->value(), 450);
    EXPECT_EQ(v->value(), 480);
    // Switched on again, a fitted viewer shows the whole page once more.
    control.setOn(false);
    EXPECT_EQ(view.document(), nullptr);
    control.setOn(true);
    EXPECT_EQ(view.zoomMode(), QPdfView::ZoomMode::FitInView);
}

TEST(SafeFileName, KeepsTheNameInsideItsFolder)
{
    const struct {
        const char *name, *file;
    } cases[] = {
        {"ACME S/A", "ACME S-A"},
        {"A\\B:C*D?E\"F<G>H|I", "A-B-C-D-E-F-G-H-I"},
        {"..", "-"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"/", "-"},
        {"", "-"},
        {"   ", "-"},
        {" - 12-2020", " - 12-2020"},
        {"CLÍNICA SÃO JOSÉ LTDA. ", "CLÍNICA SÃO JOSÉ LTDA"},
        {"linha\nnova\ttab", "linha-nova-tab"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.file)) << c.name;
}

} // namespace
