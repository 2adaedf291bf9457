#include "core/base/helpers.h"

#include <charconv>
#include <cmath>

namespace zub {

namespace {

// Check digit of the first `count` digits of a CPF, weights count+1 down to 2.
int cpfCheckDigit(const QString &cpf, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += (cpf.at(i).unicode() - u'0') * (count + 1 - i);
    const int r = 11 - sum % 11;
    return r >= 10 ? 0 : r;
}

} // namespace

bool isCPF(const QString &cpf)
{
    if (cpf.size() != 11)
        return false;
    // Only the ASCII digits count as numbers; a point, dash, blank or letter refuses the text.
    for (const QChar c : cpf) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Eleven equal digits pass the modulo-11 rule but are no one's number.
    if (cpf.count(cpf.at(0)) == 11)
        return false;
    return cpfCheckDigit(cpf, 9) == cpf.at(9).unicode() - u'0'
        && cpfCheckDigit(cpf, 10) == cpf.at(10).unicode() - u'0';
}

QString RemoveAcentos(const QString &Texto)
{
    static const QString accented = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString plain = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString result = Texto;
    for (QChar &c : result) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0)
            c = plain.at(at);
    }
    return result;
}

double TBRound(double Value, int Decimals)
{
    if (!std::isfinite(Value))
        return Value;
    // The scaling runs in extended precision; the 15-digit decimal text then
    // drops the binary representation error (2.675 × 100 = 267.4999… → 267.5).
    // to_chars/from_chars never depend on the process locale.
    const long double p = std::pow(10.0L, Decimals);
    long double x = static_cast<long double>(Value) * p;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 15);
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, x);

    long double n = std::trunc(x);
    const long double f = x - n;
    if (f >= 0.5L)
        n += 1;
    else if (f <= -0.5L)
        n -= 1;

    // The last division runs in double, so the result is the double nearest to
    // n / 10^Decimals (TBRound(2.675, 2) == 2.68 exactly as the literal).
    if (Decimals >= 0 && Decimals <= 22)
        return static_cast<double>(n) / std::pow(10.0, Decimals);
    if (Decimals < 0 && Decimals >= -22)
        return static_cast<double>(n) * std::pow(10.0, -Decimals);
    return static_cast<double>(n / p);
}

QString PegarInicias(const QString &Valor)
{
    QString result;
    for (qsizetype i = 0; i < Valor.size(); ++i) {
        if (i == 0 || Valor.at(i - 1).unicode() <= 32) {
            result += Valor.at(i);
            // A character outside the basic plane is two code units; keep both halves.
            if (Valor.at(i).isHighSurrogate() && i + 1 < Valor.size())
                result += Valor.at(i + 1);
        }
    }
    return result;
}

QDate firstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }

QDate firstOfNextMonth(const QDate &d) { return firstOfMonth(d).addMonths(1); }

QString safeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool refused = c.unicode() < 32 || c.unicode() == 127 || QStringView(u"\\/:*?\"<>|").contains(c);
        out += refused ? QChar(u'-') : c;
    }
    // Dots in front (".." names a folder, a leading dot hides a file) and
    // blanks and dots at the end (which some file systems drop) go.
    qsizetype first = 0, last = out.size();
    while (first < last && out.at(first) == u'.')
        ++first;
    while (last > first && (out.at(last - 1) == u' ' || out.at(last - 1) == u'.'))
        --last;
    out = out.mid(first, last - first);
    if (out.trimmed().isEmpty())
        return QStringLiteral("-");
    return out;
}

} // namespace zub
