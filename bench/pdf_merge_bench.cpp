// Measures the merge of a month's invoice PDFs into one file (the inspection
// and analysis screens' "Gera PDF das notas selecionadas") against its floor:
// bare qpdf reading the same PDFs from memory and writing every page into one
// new document. Also the scanned page made a one-page PDF against bare
// QPdfWriter drawing the same picture. Prints the medians and their ratios.
//
//   zubbench_pdfmerge [invoices] [reps]   (default 500 and 5)
#include <QBuffer>
#include <QElapsedTimer>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename A, typename B> void measure(const char *name, int reps, A ours, B floor)
{
    std::vector<double> a, b;
    for (int r = 0; r <= reps; ++r) { // the first round warms up
        QElapsedTimer t;
        t.start();
        ours();
        const double x = t.nsecsElapsed() / 1e6;
        t.restart();
        floor();
        const double y = t.nsecsElapsed() / 1e6;
        if (r > 0) {
            a.push_back(x);
            b.push_back(y);
        }
    }
    std::printf("%-34s %10.1f %10.1f %7.2f\n", name, median(a), median(b), median(a) / median(b));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 500;
    const int reps = argc > 2 ? atoi(argv[2]) : 5;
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
    std::printf("%-34s %10s %10s %7s\n", "operation", "zub ms", "floor ms", "ratio");
    measure(qPrintable(QStringLiteral("merge of %1 invoice PDFs").arg(n)), reps, [&] { zub::mergePdfs(list); },
            [&] { bareMerge(pdfs); });
    measure("scanned A4 page at 300 dpi to PDF", reps, [&] { zub::imageToPdf(scan); }, [&] { bareImage(scan); });
    return 0;
}
