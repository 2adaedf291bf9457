#pragma once
// Fixed figures, companies and name patterns of the invoice and fiscal screens,
// the arithmetic of the register's withholdings, and the periods and file names
// of the inspection, the quarterly tax and the invoice PDFs.
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

#include "core/base/helpers.h"

namespace zub::invoices_rules {

// ---- register: federal withholdings of a service invoice ----------------------

// Below this gross value an invoice "Com Retenções" withholds nothing.
inline constexpr double kRetencaoMinima = 215.00;
inline constexpr double kIrPercent = 1.5;
inline constexpr double kPisRetPercent = 0.65;
inline constexpr double kCofinsRetPercent = 3.0;
inline constexpr double kCsllRetPercent = 1.0;

// The items of the "Retenções" group, in order.
enum class Retencao { Com = 0, Sem = 1, SoIr = 2 };

struct Retencoes {
    double ir = 0, pis = 0, cofins = 0, csll = 0;
    double liquido = 0; // gross less the four, not rounded again
};

// The withholdings and the net of a gross value typed into the gross edit;
// nothing when the text is "0", empty or one blank, or is not a number.
std::optional<Retencoes> calculaRetencoes(const QString &brutoTexto, Retencao r);

// ---- fiscal analysis and tax positions --------------------------------------

// How the own issued invoices of the billing firm and of the group's firm QK
// (firm_rules.h) are recognised, by the issuer's name.
inline constexpr const char *kZelpaNome = "%zelpa%";
inline constexpr const char *kQkNome = "QK serv%";

// PIS and COFINS on the gross value: the provision on what a firm issued and
// the credit on what it received from companies that allow it.
inline constexpr double kPisPercent = 1.65;
inline constexpr double kCofinsPercent = 7.6;
// The ISS term of the grand total, on the issued gross value.
inline constexpr double kIssPercent = 2.0;

// The figures a firm's tax position is worked out from (sums over no rows are 0).
struct PosicaoFirma {
    double brutoProprio = 0;   // gross of the firm's own issued invoices
    double bruto = 0;          // gross of the invoices it received
    double pisProvisao = 0, cofinsProvisao = 0; // on brutoProprio
    double pisCredito = 0, cofinsCredito = 0;   // on what it received with credit
    double imp5952 = 0, imp1708 = 0;            // withheld on what it received
};
struct ResultadoPosicao {
    double saldo = 0;         // issued less received, not rounded
    double pisDevido = 0, cofinsDevido = 0;
    double saldoFinal = 0;
    double totalImpostos = 0; // ISS on the issued gross, the dues and the withholdings
};
ResultadoPosicao calculaPosicaoFirma(const PosicaoFirma &p);
// The chosen company's balance: each gross rounded to the cent, then subtracted.
double saldoEmpresa(double brutoProprio, double bruto);

// ---- invoice PDFs, inspection, quarterly tax ---------------------------------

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
