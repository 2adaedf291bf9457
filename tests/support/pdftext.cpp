/*
 * Runs poppler's pdftotext as a child process and turns its output into page texts or into words
 * with boxes. pdftotext() is the only place a process starts; on any failure it reports to the
 * running test and yields an empty text, from which pdfPages gives an empty list (the single empty
 * piece is dropped) and pdfWords finds no page.
 */
#include "support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zubtest {

namespace {

QString pdftotext(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // Waits up to 30 seconds; a timeout, a crash or a nonzero exit code all fail, and the message
    // carries the arguments, pdftotext's standard error and Qt's error string.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << args.join(u' ').toStdString() << ": "
                      << QString::fromLocal8Bit(p.readAllStandardError()).toStdString() << p.errorString().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QStringList pdfPages(const QString &path)
{
    // The output file "-" makes pdftotext write to its standard output, and each page of the text
    // ends at a form feed.
    QStringList pages = pdftotext({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                   QStringLiteral("-")})
                            .split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<QList<PdfWord>> pdfWords(const QString &path)
{
    const QString html = pdftotext({QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                    QStringLiteral("-")});
    QList<QList<PdfWord>> pages;
    // One pattern matches either a page opening or a whole word element with its four coordinates
    // and its text up to the next tag; it is static, so it is compiled once.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Each page opening starts a new list, so the words that follow belong to that page.
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.append(QList<PdfWord>());
            continue;
        }
        // A word before any page opening has no page to go to and is dropped.
        if (pages.isEmpty())
            continue;
        QString text = m.captured(5);
        // Turns the four escaped characters of the -bbox HTML output back into the characters
        // themselves.
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        pages.last().append(
            {text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

} // namespace zubtest
