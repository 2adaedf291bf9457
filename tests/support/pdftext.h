#pragma once
// The text of a PDF file as poppler's pdftotext reads it, for tests that check
// what a report printed.
#include <QString>
#include <QStringList>

namespace zubtest {

// One text per page, its lines laid out as on the page (-layout); empty when
// the file cannot be read (the failure is reported to the test).
QStringList pdfPages(const QString &path);

// A word of a page and its box, in points from the page's top-left corner.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// Every word of every page (-bbox), one list per page.
QList<QList<PdfWord>> pdfWords(const QString &path);

// Centimetres in the PDF's points.
constexpr double kPointsPerCm = 72.0 / 2.54;

} // namespace zubtest
