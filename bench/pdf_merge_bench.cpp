// Measures the merge of a month's invoice PDFs into one file (the inspection
// and analysis screens' "Gera PDF das notas selecionadas") against its floor:
// bare qpdf reading the same PDFs from memory and writing every page into one
// new document. Also the scanned page made a one-page PDF against bare
// QPdfWriter drawing the same picture. Both sides' files are read back: the
// same pages, in the same order, with the same contents or picture. Prints
// the medians and their ratios; exits 1 when the answers differ or a ratio is
// over its goal.
//
//   zubbench_pdfmerge [invoices] [reps]   (default 500 and 7)
#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "core/base/pdf.h"
#include "harness.h"

namespace {

// An invoice's PDF of one to three A4 pages of text, as the firms send them.
QByteArray invoicePdf(int i)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    const int pages = 1 + i % 3;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 40; ++line)
            p.drawText(QPointF(300, 300 + line * 250),
                       QStringLiteral("Nota %1 folha %2 linha %3: serviços médicos prestados").arg(i).arg(page).arg(line));
    }
    p.end();
    return bytes;
}

QByteArray bareMerge(const std::vector<QByteArray> &in)
{
    std::vector<std::unique_ptr<QPDF>> sources;
    QPDF out;
    out.emptyPDF();
    QPDFPageDocumentHelper target(out);
    for (const QByteArray &b : in) {
        auto src = std::make_unique<QPDF>();
        src->processMemoryFile("nota", b.constData(), size_t(b.size()));
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*src).getAllPages())
            target.addPage(page, false);
        sources.push_back(std::move(src));
    }
    QPDFWriter w(out);
    w.setOutputMemory();
    w.write();
    auto buf = w.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buf->getBuffer()), qsizetype(buf->getSize()));
}

QByteArray bareImage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(image.size()), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter p(&writer);
    p.drawImage(QPoint(0, 0), image);
    p.end();
    return bytes;
}

// What a PDF holds, page by page: each page's size, the length of its
// drawing and the size of the pictures it shows.
QStringList pagesOf(const QByteArray &pdf)
{
    QStringList out;
    try {
        QPDF doc;
        doc.processMemoryFile("pdf", pdf.constData(), size_t(pdf.size()));
        int i = 0;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(doc).getAllPages()) {
            QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
            size_t length = 0;
            const auto add = [&](QPDFObjectHandle s) {
                if (s.isStream())
                    length += s.getStreamData(qpdf_dl_generalized)->getSize();
            };
            if (contents.isArray())
                for (int k = 0; k < contents.getArrayNItems(); ++k)
                    add(contents.getArrayItem(k));
            else
                add(contents);
            QString line = QStringLiteral("page %1: %2, drawing %3 bytes")
                               .arg(++i)
                               .arg(QString::fromStdString(page.getAttribute("/MediaBox", false).unparse()))
                               .arg(length);
            auto images = page.getImages();
            for (auto &[name, image] : images)
                line += QStringLiteral(", picture %1x%2")
                            .arg(image.getDict().getKey("/Width").getIntValue())
                            .arg(image.getDict().getKey("/Height").getIntValue());
            out << line;
        }
    } catch (const std::exception &e) {
        out << QStringLiteral("not a readable PDF: %1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 500;
    const int reps = std::max(bench::kMinReps, argc > 2 ? atoi(argv[2]) : bench::kMinReps);
    std::vector<QByteArray> pdfs;
    QList<QByteArray> list;
    for (int i = 0; i < n; ++i) {
        pdfs.push_back(invoicePdf(i));
        list << pdfs.back();
    }
    // A page scanned at 300 dpi in colour.
    QImage scan(2480, 3508, QImage::Format_RGB888);
    scan.fill(Qt::white);
    {
        QPainter p(&scan);
        for (int y = 100; y < 3400; y += 60)
            p.drawText(200, y, QStringLiteral("NOTA FISCAL DE SERVIÇOS ELETRÔNICA"));
    }
    bench::Table table(reps, 1);
    QByteArray ours, theirs;
    // The self-check's merge leaves the first invoice out, and its scan the last line of the page.
    const QList<QByteArray> allButFirst = list.mid(1);
    const QImage cutScan = scan.copy(0, 0, scan.width(), scan.height() - 1);
    table.measure(table.add(QStringLiteral("merge of %1 invoice PDFs / bare qpdf").arg(n), 1.5),
                  {nullptr, [&] { ours = zub::mergePdfs(list).pdf; }, [&] { return pagesOf(ours); }, nullptr, nullptr,
                   [&] { ours = zub::mergePdfs(allButFirst).pdf; }},
                  {nullptr, [&] { theirs = bareMerge(pdfs); }, [&] { return pagesOf(theirs); }, nullptr});
    table.measure(table.add(QStringLiteral("scanned A4 page at 300 dpi to PDF / bare QPdfWriter"), 1.5),
                  {nullptr, [&] { ours = zub::imageToPdf(scan); }, [&] { return pagesOf(ours); }, nullptr, nullptr,
                   [&] { ours = zub::imageToPdf(cutScan); }},
                  {nullptr, [&] { theirs = bareImage(scan); }, [&] { return pagesOf(theirs); }, nullptr});
    return table.finish("pdf bench");
}
