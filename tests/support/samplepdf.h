#pragma once
// PDFs for tests: n pages of a given size, made the way any program would; a
// PDF of an exact number of bytes; an encrypted one.
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <memory>
#include <stdexcept>

// The shared pointers of qpdf 11, without the old holder class.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace zubtest {

inline const QSizeF kA4(595, 842);
inline const QSizeF kA5(420, 595);

inline QByteArray makePdf(int pages, const QSizeF &size = kA4)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.drawText(QPointF(100, 100), QStringLiteral("folha %1").arg(i + 1));
    }
    p.end();
    return bytes;
}

// A one-page PDF of exactly size bytes (at least some 1500): the page of
// makePdf(1), then an update of the file that adds an object of blanks, as a
// program that appends to a PDF writes it.
inline QByteArray makePdfOfSize(qint64 size)
{
    const QByteArray base = makePdf(1);
    const QString text = QString::fromLatin1(base);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R")).match(text);
    const auto objects = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(text);
    const qsizetype start = base.lastIndexOf("startxref");
    if (!root.hasMatch() || !objects.hasMatch() || start < 0)
        throw std::runtime_error("makePdfOfSize: the page has no trailer");
    const QByteArray prev = base.mid(start + 9).trimmed().split('\n').first().trimmed();
    const QByteArray number = objects.captured(1).toLatin1();
    const auto build = [&](qint64 pad) {
        QByteArray out = base.endsWith('\n') ? base : base + '\n';
        const qint64 object = out.size();
        out += number + " 0 obj\n<</Length " + QByteArray::number(pad) + ">>\nstream\n" + QByteArray(pad, ' ') +
               "\nendstream\nendobj\n";
        const qint64 xref = out.size();
        out += "xref\n" + number + " 1\n" + QByteArray::number(object).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<</Size " + QByteArray::number(number.toInt() + 1) + "/Root " +
               root.captured(1).toLatin1() + " R/Prev " + prev + ">>\nstartxref\n" + QByteArray::number(xref) +
               "\n%%EOF\n";
        return out;
    };
    qint64 pad = std::max<qint64>(0, size - build(0).size());
    for (int i = 0; i < 8; ++i) {
        const QByteArray out = build(pad);
        if (out.size() == size)
            return out;
        pad += size - out.size();
        if (pad < 0)
            break;
    }
    throw std::runtime_error("makePdfOfSize: no PDF of that size");
}

// The PDF encrypted: with a password to open it, or (empty) only with the
// owner's restrictions, which a viewer opens without asking.
inline QByteArray encryptPdf(const QByteArray &pdf, const char *userPassword)
{
    QPDF doc;
    doc.processMemoryFile("pdf", pdf.constData(), size_t(pdf.size()));
    QPDFWriter writer(doc);
    writer.setOutputMemory();
    writer.setR6EncryptionParameters(userPassword, "dono", true, false, false, false, false, false,
                                     qpdf_r3p_none, true);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
}

} // namespace zubtest
