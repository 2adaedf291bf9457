// The report canvas: where its prints land on the page, the page header with
// the page count, the font below the header, lines left and full pages, the
// PDF file, and the print button's ways out (file, printer, preview).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/kit/report.h"
#include "support/pdftext.h"
#include "support/qtprint.h"
#include "support/reportdialogs.h"
#include "support/scripted.h"

using namespace zub;
using namespace zubtest;

namespace {

constexpr double kPt = kPointsPerCm;

// The page header of the tests: the page count at the right margin.
void header(ReportCanvas &c)
{
    c.setFont("Arial", 8);
    c.printRight(c.pageOfPages(), c.pageWidth() - c.rightMargin());
    c.newLine();
}

// A body of `lines` numbered lines in a large font.
Report numberedLines(int lines, double points = 20)
{
    return Report(
        "linhas",
        [=](ReportCanvas &c) {
            c.setFont("Arial", points);
            for (int i = 1; i <= lines; ++i) {
                c.printLeft(QStringLiteral("LINHA%1").arg(i), 1.0);
                c.newLine();
            }
        },
        header);
}

class ReportTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ReportTest, PrintsLandWhereTheirStopsAndPositionsSay)
{
    const Report r("posicoes", [](ReportCanvas &c) {
        c.setFont("Arial", 10);
        c.clearTabs();
        c.addTab(2.0, 4.0, Justify::Left);
        c.addTab(8.0, 4.0, Justify::Center);
        c.addTab(14.0, 4.0, Justify::Right);
        c.saveTabs(1);
        c.clearTabs();
        c.restoreTabs(1);
        c.printTab("ESQUERDA");
        c.printTab("CENTRO");
        c.printTab("DIREITA");
        c.printTab("SOBRA"); // no fourth stop: nothing printed
        c.newLine();
        c.printLeft("INICIO", 20.0);
        c.printRight("FIM", 28.7);
        c.printCenter("MEIO", c.pageWidth() / 2);
    });
    ASSERT_TRUE(r.writePdf(path("p.pdf")));
    const QList<QList<PdfWord>> pages = pdfWords(path("p.pdf"));
    ASSERT_EQ(pages.size(), 1);

    enum Anchor { Start, Middle, End };
    struct Case {
        const char *word;
        Anchor anchor;
        double cm;
    } cases[] = {{"ESQUERDA", Start, 2.0}, {"CENTRO", Middle, 10.0}, {"DIREITA", End, 18.0},
                 {"INICIO", Start, 20.0},  {"FIM", End, 28.7},       {"MEIO", Middle, 14.85}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.word);
        auto it = std::find_if(pages[0].begin(), pages[0].end(), [&](const PdfWord &w) { return w.text == k.word; });
        ASSERT_NE(it, pages[0].end());
        const double at = k.anchor == Start ? it->xMin : k.anchor == End ? it->xMax : (it->xMin + it->xMax) / 2;
        EXPECT_NEAR(at, k.cm * kPt, 1.0);
    }
    EXPECT_EQ(std::count_if(pages[0].begin(), pages[0].end(), [](const PdfWord &w) { return w.text == "SOBRA"; }), 0);
    // The first line starts at the top margin; the second one a line lower.
    auto y = [&](const char *word) {
        return std::find_if(pages[0].begin(), pages[0].end(), [&](const PdfWord &w) { return w.text == word; })->yMin;
    };
    EXPECT_NEAR(y("ESQUERDA"), 1.0 * kPt, 3.0);
    EXPECT_GT(y("INICIO"), y("ESQUERDA") + 9);
}

// Every text keeps to its room: a name wider than its column is cut at the
// column; a number is never cut but drawn smaller inside its column; a print
// at a position wider than the page is drawn smaller between the margins.
TEST_F(ReportTest, TextsKeepToTheirColumnsAndThePage)
{
    const Report r("colunas", [](ReportCanvas &c) {
        c.setFont("Arial", 10);
        c.clearTabs();
        c.addTab(2.0, 2.0, Justify::Left);
        c.addTab(4.0, 1.0, Justify::Right);
        c.addTab(5.0, 1.0, Justify::Center);
        c.addTab(6.0, 2.0, Justify::Left);
        c.printTab("NOMECOMPRIDODEMAIS");
        c.printTab("1234567890");
        c.printTab("CODIGO123");
        c.printTab("CURTO");
        c.newLine();
        c.printCenter(QString(120, u'W'), c.pageWidth() / 2);
    });
    ASSERT_TRUE(r.writePdf(path("c.pdf")));
    const QList<PdfWord> words = pdfWords(path("c.pdf")).value(0);
    const auto word = [&](const QString &starting) {
        return *std::find_if(words.begin(), words.end(), [&](const PdfWord &w) { return w.text.startsWith(starting); });
    };
    const PdfWord name = word("NOME"), number = word("123"), code = word("COD"), shortName = word("CURTO"),
                  wide = word("WWW");
    EXPECT_LT(name.text.size(), 18);
    EXPECT_TRUE(QString("NOMECOMPRIDODEMAIS").startsWith(name.text));
    EXPECT_LE(name.xMax, 4.0 * kPt);
    EXPECT_EQ(number.text, "1234567890");
    EXPECT_GE(number.xMin, 4.0 * kPt);
    EXPECT_NEAR(number.xMax, 5.0 * kPt, 1.0);
    EXPECT_EQ(code.text, "CODIGO123");
    EXPECT_GE(code.xMin, 5.0 * kPt);
    EXPECT_LE(code.xMax, 6.0 * kPt);
    EXPECT_EQ(shortName.text, "CURTO"); // fits: whole, in its own size
    EXPECT_GT(shortName.yMax - shortName.yMin, number.yMax - number.yMin);
    EXPECT_EQ(wide.text, QString(120, u'W'));
    EXPECT_GE(wide.xMin, 1.0 * kPt - 0.5);
    EXPECT_LE(wide.xMax, 28.7 * kPt + 0.5);
}

TEST_F(ReportTest, EveryPageHeadedWithItsNumberAndTheTotalTheBodyKeepingItsFont)
{
    ASSERT_TRUE(numberedLines(60).writePdf(path("h.pdf")));
    const QStringList pages = pdfPages(path("h.pdf"));
    const QList<QList<PdfWord>> words = pdfWords(path("h.pdf"));
    ASSERT_GE(pages.size(), 3);
    ASSERT_EQ(words.size(), pages.size());
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())));
        double headerHeight = 0;
        for (const PdfWord &w : words[p]) {
            if (w.text == "Página")
                headerHeight = w.yMax - w.yMin;
            if (!w.text.startsWith("LINHA"))
                continue;
            // Lines go on in order, each once, below the header in their own
            // (larger) font, and never below the bottom margin.
            EXPECT_EQ(w.text, QStringLiteral("LINHA%1").arg(next++));
            EXPECT_GT(w.yMax - w.yMin, 2 * headerHeight);
            EXPECT_LE(w.yMax, (21.0 - 1.0) * kPt + 0.5);
        }
    }
    EXPECT_EQ(next, 61);
}

TEST_F(ReportTest, LinesLeftCountsTheLinesThatStillFitOnThePage)
{
    int counted = -1;
    int atBottom = -1;
    const Report r(
        "resta",
        [&](ReportCanvas &c) {
            c.setFont("Arial", 10);
            counted = c.linesLeft();
            for (int i = 1; i <= counted; ++i) {
                c.printLeft(QStringLiteral("L%1").arg(i), 1.0);
                c.newLine();
            }
            atBottom = c.linesLeft();
            c.printLeft("SEGUINTE", 1.0);
        },
        header);
    ASSERT_TRUE(r.writePdf(path("l.pdf")));
    const QStringList pages = pdfPages(path("l.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_GT(counted, 30);
    EXPECT_EQ(atBottom, 0);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("L%1").arg(counted)));
    EXPECT_FALSE(pages[0].contains("SEGUINTE"));
    EXPECT_TRUE(pages[1].contains("SEGUINTE"));
}

TEST_F(ReportTest, AFailedDrawingOrFileLeavesNoReportAndSaysWhy)
{
    QFile old(path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("before");
    old.close();

    const Report failing("falha", [](ReportCanvas &c) {
        c.printLeft("A", 1.0);
        c.newPage();
        throw ReportError("Valor inválido no relatório: \"x\"");
    });
    QString error;
    EXPECT_FALSE(failing.writePdf(path("old.pdf"), &error));
    EXPECT_EQ(error, "Valor inválido no relatório: \"x\"");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "before");

    EXPECT_FALSE(numberedLines(1).writePdf(path("no/such/folder/r.pdf"), &error));
    EXPECT_TRUE(error.contains(path("no/such/folder/r.pdf"))) << error.toStdString();
}

TEST_F(ReportTest, PrintButtonGoesWhereOutputOptionsSays)
{
    ScriptedPrompts prompts;
    ScriptedReportDialogs dialogs;
    const Report r = numberedLines(60);

    // Cancelled in Output Options: nothing else is asked.
    EXPECT_EQ(r.execute(), Report::Outcome::Cancelled);
    EXPECT_EQ(dialogs.asked, QStringList{"Output Options"});

    // File: the name from the save dialog, with ".pdf" added; the status names each page.
    dialogs.destination = ReportDestination::File;
    prompts.files.push_back(path("arquivo"));
    EXPECT_EQ(r.execute(), Report::Outcome::Done);
    EXPECT_EQ(pdfPages(path("arquivo.pdf")).size(), 3);
    EXPECT_TRUE(prompts.shown.contains("progress: Report Status"));
    QStringList status;
    for (const auto &p : prompts.progressReports)
        status << p.text;
    EXPECT_EQ(status, (QStringList{"Generating page 1", "Generating page 2", "Generating page 3"}));
    EXPECT_FALSE(prompts.progressOpen);

    // Printer: the system's print dialog, then the pages; cancelled there, nothing.
    dialogs.destination = ReportDestination::Printer;
    prompts.progressReports.clear();
    dialogs.printerFile = path("impresso.pdf");
    EXPECT_EQ(r.execute(), Report::Outcome::Done);
    EXPECT_EQ(pdfPages(path("impresso.pdf")).size(), 3);
    EXPECT_EQ(prompts.progressReports.value(0).text, "Printing page 1");
    dialogs.printerFile.clear();
    EXPECT_EQ(r.execute(), Report::Outcome::Cancelled);
    EXPECT_TRUE(prompts.errors.isEmpty());

    // A drawing that fails is reported and opens no preview.
    dialogs.destination = ReportDestination::Preview;
    const Report failing("falha", [](ReportCanvas &) { throw ReportError("sem dados"); });
    EXPECT_EQ(failing.execute(), Report::Outcome::Failed);
    EXPECT_EQ(prompts.errors, QStringList{"Erro ao gerar o relatório: sem dados"});
}

TEST_F(ReportTest, PreviewOpensMaximisedAtFullSizeWithEveryPage)
{
    // The program's own windows: Preview is the destination offered first.
    bool offeredPreview = false;
    whenShown("Output Options", [&](QWidget *w) {
        offeredPreview = w->findChild<QRadioButton *>("rb_preview")->isChecked();
        static_cast<QDialog *>(w)->accept();
    });
    int pages = -1;
    bool maximised = false;
    double zoom = 0;
    whenShown("Report Preview", [&](QWidget *w) {
        auto *view = w->findChild<QPrintPreviewWidget *>();
        pages = view->pageCount();
        zoom = view->zoomFactor();
        maximised = w->isMaximized();
        static_cast<QDialog *>(w)->reject();
    });
    ScriptedPrompts prompts;
    EXPECT_EQ(numberedLines(60).execute(), Report::Outcome::Done);
    EXPECT_TRUE(offeredPreview);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(maximised);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
}

} // namespace
