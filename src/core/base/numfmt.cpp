#include "core/base/numfmt.h"

#include <algorithm>

#include <QLocale>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace zub {

namespace {

// A positive finite value rounded to 15 significant digits: digits "d1d2…d15"
// standing for d1.d2…d15 × 10^exponent.
struct Decimal15 {
    char digits[15];
    int exponent = 0;
    std::string_view text() const { return {digits, sizeof digits}; }
};

Decimal15 decimal15(double magnitude)
{
    // Scientific text with 14 digits after the point: "2.67500000000000e+00".
    // to_chars never depends on the process locale. Built in fixed buffers:
    // this runs for every amount a grid shows.
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
    const char *e = std::find(sci, res.ptr, 'e');
    Decimal15 d;
    d.digits[0] = sci[0];
    std::copy(static_cast<const char *>(sci + 2), e, d.digits + 1);
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, d.exponent);
    return d;
}

// A finite value rounded half away from zero to `decimals` places on its
// 15-significant-digit decimal text. The integer digits carry no leading zeros
// (zero has none at all); the decimals are exactly `decimals` long.
struct FixedDigits {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

FixedDigits roundFixed(double v, int decimals)
{
    FixedDigits r;
    if (v == 0) {
        r.fraction.assign(decimals, '0');
        return r;
    }
    const Decimal15 d = decimal15(std::fabs(v));
    const std::string digits(d.text());
    std::string integer, fraction;
    if (d.exponent >= 0) {
        const size_t intLen = size_t(d.exponent) + 1;
        integer = digits.substr(0, intLen);
        integer.resize(intLen, '0');
        if (intLen < digits.size())
            fraction = digits.substr(intLen);
    } else {
        fraction = std::string(size_t(-d.exponent - 1), '0') + digits;
    }

    const size_t keep = size_t(decimals);
    const char next = fraction.size() > keep ? fraction[keep] : '0';
    fraction.resize(keep, '0');
    std::string number = integer + fraction;
    if (next >= '5') {
        // Add one unit in the last kept place, carrying through the nines.
        size_t i = number.size();
        while (i > 0 && number[i - 1] == '9')
            number[--i] = '0';
        if (i == 0)
            number.insert(number.begin(), '1');
        else
            ++number[i - 1];
    }

    r.integer = number.substr(0, number.size() - keep);
    r.fraction = number.substr(number.size() - keep);
    const size_t firstNonZero = r.integer.find_first_not_of('0');
    r.integer.erase(0, firstNonZero == std::string::npos ? r.integer.size() : firstNonZero);
    // A value that rounds to zero loses its sign.
    r.negative = v < 0 && (!r.integer.empty() || r.fraction.find_first_not_of('0') != std::string::npos);
    return r;
}

// Puts ',' between every group of three integer digits.
std::string groupThousands(const std::string &integer)
{
    std::string out;
    for (size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += ',';
        out += integer[i];
    }
    return out;
}

struct Mask {
    int minInteger = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

std::optional<Mask> parseMask(const QString &mask)
{
    Mask m;
    bool placeholder = false;
    const qsizetype point = mask.indexOf(u'.');
    const QStringView integer = point < 0 ? QStringView(mask) : QStringView(mask).left(point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(mask).mid(point + 1);
    for (const QChar c : integer) {
        if (c == u'0') {
            ++m.minInteger;
            placeholder = true;
        } else if (c == u'#') {
            placeholder = true;
        } else if (c == u',') {
            m.grouping = true;
        } else {
            return std::nullopt;
        }
    }
    for (qsizetype i = 0; i < decimals.size(); ++i) {
        if (decimals[i] == u'0')
            m.minDecimals = int(i) + 1;
        else if (decimals[i] != u'#')
            return std::nullopt;
        placeholder = true;
    }
    m.maxDecimals = int(decimals.size());
    if (!placeholder)
        return std::nullopt;
    return m;
}

} // namespace

QString generalFormat(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0");
    // Whole numbers of up to 15 digits are their own text.
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));

    const Decimal15 d = decimal15(std::fabs(v));
    const char *digits = d.digits;
    const int exponent = d.exponent;
    int nd = int(sizeof d.digits);
    while (nd > 1 && digits[nd - 1] == '0')
        --nd;
    char out[48];
    int n = 0;
    if (v < 0)
        out[n++] = '-';
    if (exponent >= 15 || exponent < -5) {
        out[n++] = digits[0];
        if (nd > 1) {
            out[n++] = '.';
            for (int i = 1; i < nd; ++i)
                out[n++] = digits[i];
        }
        out[n++] = 'E';
        const auto r = std::to_chars(out + n, out + sizeof out, exponent);
        n = int(r.ptr - out);
    } else if (exponent >= 0) {
        const int intLen = exponent + 1;
        for (int i = 0; i < intLen; ++i)
            out[n++] = i < nd ? digits[i] : '0';
        if (nd > intLen) {
            out[n++] = '.';
            for (int i = intLen; i < nd; ++i)
                out[n++] = digits[i];
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            out[n++] = '0';
        for (int i = 0; i < nd; ++i)
            out[n++] = digits[i];
    }
    return QString::fromLatin1(out, n);
}

double parseNumber(const QString &text, bool *ok)
{
    // Made once per thread: a list adds hundreds of texts a click.
    thread_local const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool good = false;
    double v = c.toDouble(text.trimmed(), &good);
    if (!good)
        v = 0;
    if (ok)
        *ok = good;
    return v;
}

double parseMysqlFormat(const QString &text, bool *ok)
{
    QString plain = text;
    plain.remove(u',');
    return parseNumber(plain, ok);
}

QString formatMask(double v, const QString &fullMask)
{
    // Text before the first and after the last placeholder is written as it stands.
    const auto isPart = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    qsizetype first = 0, last = fullMask.size();
    while (first < last && !isPart(fullMask[first]))
        ++first;
    while (last > first && !isPart(fullMask[last - 1]))
        --last;
    const QString prefix = fullMask.left(first);
    const QString suffix = fullMask.mid(last);
    const QString mask = fullMask.mid(first, last - first);
    const std::optional<Mask> m = parseMask(mask);
    if (!m || !std::isfinite(v))
        return generalFormat(v);

    FixedDigits f = roundFixed(v, m->maxDecimals);
    // Optional decimals show only when they are not trailing zeros.
    while (int(f.fraction.size()) > m->minDecimals && f.fraction.back() == '0')
        f.fraction.pop_back();
    if (int(f.integer.size()) < m->minInteger)
        f.integer.insert(0, size_t(m->minInteger) - f.integer.size(), '0');

    std::string text = f.negative ? "-" : "";
    text += m->grouping ? groupThousands(f.integer) : f.integer;
    if (!f.fraction.empty())
        text += '.' + f.fraction;
    return prefix + QString::fromLatin1(text) + suffix;
}

qint64 toCents(double v)
{
    if (!std::isfinite(v))
        return 0;
    const FixedDigits f = roundFixed(v, 2);
    qint64 cents = 0;
    for (const char c : f.integer + f.fraction)
        cents = cents * 10 + (c - '0');
    return f.negative ? -cents : cents;
}

QString mysqlFormat2(double v)
{
    if (!std::isfinite(v))
        return generalFormat(v);
    // The server's own rounding of a double: v × 100 in double precision, to the
    // nearest integer with ties to even, divided back.
    const double rounded = std::nearbyint(v * 100.0) / 100.0;
    QString text = QString::number(std::fabs(rounded), 'f', 2);
    const qsizetype point = text.indexOf(u'.');
    const std::string integer = groupThousands(text.left(point).toStdString());
    text = QString::fromLatin1(integer) + text.mid(point);
    if (rounded < 0)
        text.prepend(u'-');
    return text;
}

QString dateText(const QDate &d)
{
    if (!d.isValid())
        return QString();
    return d.toString(u"dd/MM/yyyy");
}

QDate parseDateText(const QString &text)
{
    return QDate::fromString(text.trimmed(), u"d/M/yyyy");
}

} // namespace zub
