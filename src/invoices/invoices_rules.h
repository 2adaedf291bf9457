#pragma once
// Fixed figures and rules of the invoice and fiscal screens.
#include <QDate>
#include <QString>
#include <optional>

#include "core/base/helpers.h"

namespace zub::invoices_rules {

// --- Invoice PDFs, inspection, quarterly tax (invoices part B) ---

// The billing firm, as a row of prestador: the inspection lists the invoices
// it received and issued.
inline constexpr int kIdZelpa = 19;

// The first year the distribution of the year accepts; the last is the current one.
inline constexpr int kPrimeiroAno = 2012;

// A period of whole days, from inicio up to, not including, fim.
struct DateRange {
    QDate inicio;
    QDate fim;
};

// A year as the user typed it: four digits, nothing else.
inline std::optional<int> typedYear(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 4)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int year = t.toInt();
    if (year < 1000)
        return std::nullopt;
    return year;
}

// The quarter "1" to "4" of a year; any other text names no quarter.
inline std::optional<DateRange> quarterRange(int year, const QString &quarter)
{
    const QString q = quarter.trimmed();
    if (q.size() != 1 || q.at(0) < u'1' || q.at(0) > u'4')
        return std::nullopt;
    const QDate inicio(year, 3 * (q.at(0).unicode() - u'1') + 1, 1);
    return DateRange{inicio, inicio.addMonths(3)};
}

inline DateRange yearRange(int year) { return DateRange{QDate(year, 1, 1), QDate(year + 1, 1, 1)}; }

// The file a merge of invoice PDFs writes in the "notas" folder: the list's
// name, " - " and the month as mm-yyyy, made safe as a file name.
inline QString mergedPdfName(const QString &nomenotas, const QDate &month)
{
    return safeFileName(nomenotas + QStringLiteral(" - ") + month.toString(QStringLiteral("MM-yyyy"))) +
           QStringLiteral(".pdf");
}

// The copy file of a scanned page, named by the hour and minute of the scan.
inline QString scanCopyName(const QTime &time)
{
    return QStringLiteral("UserStream_novo") + time.toString(QStringLiteral("hh-mm")) + QStringLiteral(".pdf");
}

} // namespace zub::invoices_rules
