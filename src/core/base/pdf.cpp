#include "core/base/pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// The shared pointers of qpdf 11, without the old holder class.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace zub {

namespace {

// Reads a PDF kept in memory by qpdf; null when it is not a readable one.
// The bytes must outlive the returned document.
std::unique_ptr<QPDF> readPdf(const QByteArray &bytes, const char *name)
{
    if (bytes.isEmpty())
        return nullptr;
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processMemoryFile(name, bytes.constData(), size_t(bytes.size()));
        // Reading the page tree finds the damage that only shows there.
        QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const std::exception &) {
        return nullptr;
    }
    return pdf;
}

} // namespace

PdfMerge mergePdfs(const QList<QByteArray> &inputs)
{
    PdfMerge result;
    // The sources' pages are copied when the merged file is written, so every
    // source stays open until then.
    std::vector<std::unique_ptr<QPDF>> sources;
    QPDF merged;
    merged.emptyPDF();
    QPDFPageDocumentHelper target(merged);
    for (int i = 0; i < inputs.size(); ++i) {
        std::unique_ptr<QPDF> src = readPdf(inputs.at(i), "nota");
        if (!src) {
            result.unreadable << i;
            continue;
        }
        try {
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*src).getAllPages()) {
                target.addPage(page, false);
                ++result.pages;
            }
        } catch (const std::exception &) {
            result.unreadable << i;
            continue;
        }
        sources.push_back(std::move(src));
    }
    if (sources.empty()) {
        result.pages = 0;
        return result;
    }
    try {
        QPDFWriter writer(merged);
        writer.setOutputMemory();
        // The same pages give the same file.
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        result.pdf = QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception &e) {
        throw std::runtime_error(std::string("o PDF das notas não pôde ser montado: ") + e.what());
    }
    return result;
}

int pdfPageCount(const QByteArray &pdf)
{
    const std::unique_ptr<QPDF> doc = readPdf(pdf, "pdf");
    if (!doc)
        return -1;
    return int(QPDFPageDocumentHelper(*doc).getAllPages().size());
}

PdfFault pdfFault(const QByteArray &bytes)
{
    // Readers look for the header in the first 1024 bytes and for the
    // end-of-file mark in the last 1024: a file without it was cut short
    // (a download or a copy that stopped), even where a reader could still
    // piece some pages together.
    constexpr qsizetype kWindow = 1024;
    if (bytes.left(kWindow).indexOf("%PDF-") < 0)
        return PdfFault::NotPdf;
    if (bytes.lastIndexOf("%%EOF") < std::max<qsizetype>(0, bytes.size() - kWindow))
        return PdfFault::Truncated;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    try {
        pdf.processMemoryFile("pdf", bytes.constData(), size_t(bytes.size()));
    } catch (const QPDFExc &e) {
        return e.getErrorCode() == qpdf_e_password ? PdfFault::Encrypted : PdfFault::NotPdf;
    } catch (const std::exception &) {
        return PdfFault::NotPdf;
    }
    if (pdf.isEncrypted())
        return PdfFault::Encrypted;
    try {
        if (QPDFPageDocumentHelper(pdf).getAllPages().empty())
            return PdfFault::NotPdf;
    } catch (const std::exception &) {
        return PdfFault::NotPdf;
    }
    return PdfFault::None;
}

QByteArray imageToPdf(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // One point per pixel: the page is the picture's size.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(image.width(), image.height()), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Zubernacolo"));
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, image.width(), image.height()), image);
        painter.end();
    }
    return bytes;
}

} // namespace zub
