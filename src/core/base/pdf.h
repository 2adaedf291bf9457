#pragma once
// PDF files as bytes: several merged into one, and a picture made a one-page
// PDF. Both work in memory; nothing is written to disk here.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace zub {

struct PdfMerge {
    QByteArray pdf;        // the merged file; empty when no input could be read
    int pages = 0;         // its number of pages
    QList<int> unreadable; // the positions of the inputs that are not readable PDFs
};

// One PDF holding every page of the inputs, in their order and nothing else
// (it starts from an empty document). An input that is not a readable PDF is
// left out and named in unreadable. Throws std::runtime_error when the merged
// file cannot be written.
PdfMerge mergePdfs(const QList<QByteArray> &inputs);

// The number of pages of a PDF; -1 when it is not a readable one.
int pdfPageCount(const QByteArray &pdf);

// What keeps a file from being kept as a PDF that anyone can open later.
enum class PdfFault {
    None,
    NotPdf,    // no PDF header, or no page that can be read
    Truncated, // cut short: no end-of-file mark near its end
    Encrypted, // a password, or restrictions, protect it
};
PdfFault pdfFault(const QByteArray &bytes);

// A one-page PDF whose page is the picture's size, one point per pixel, with
// the picture drawn over the whole page. Empty for a null picture.
QByteArray imageToPdf(const QImage &image);

} // namespace zub
