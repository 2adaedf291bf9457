/*
 * Tests the number and date text helpers: the shortest general text of fifteen significant digits,
 * parsing of general and thousands-grouped texts, display masks, whole-cent conversion, a
 * two-decimal grouped format that rounds like a server on doubles, and day/month/year dates. Most
 * tests walk a table of input and expected output, checking each case and naming it in the failure
 * message. Round-trip tests tie each formatter to its parser. One test changes the process-wide
 * default locale and must restore it at its end.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>

#include "core/base/numfmt.h"

using namespace zub;

namespace {

// A value paired with the exact text a formatter must produce; shared by the general-format and
// server-format tests.
struct FormatCase {
    double value;
    const char *text;
};

TEST(NumFmtGeneral, ShortestTextOfFifteenDigits)
{
    // Fifteen significant digits hide binary residue, so 0.1 + 0.2 gives "0.3", and 2/3 is cut to
    // 0.666666666666667. Exponent form starts below 0.00001 (0.000001 gives "1E-6") and at sixteen
    // integer digits. Negative zero prints as "0". Infinities and NaN have fixed upper-case texts.
    const FormatCase cases[] = {
        {1234567.5, "1234567.5"},
        {0.1 + 0.2, "0.3"},
        {1.1 * 1.1, "1.21"},
        {13, "13"},
        {100, "100"},
        {-0.5, "-0.5"},
        {-1234567.891, "-1234567.891"},
        {0, "0"},
        {-0.0, "0"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E15"},       // rounds to 16 integer digits
        {1e15, "1E15"},
        {-2.25e20, "-2.25E20"},
        {0.00001, "0.00001"},
        {0.0000123, "0.0000123"},
        {0.000001, "1E-6"},
        {-1.5e-7, "-1.5E-7"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(generalFormat(c.value), QLatin1String(c.text)) << c.text;
}

TEST(NumFmtParse, ReadsGeneralTextsAndRefusesOthers)
{
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"12.5", true, 12.5},
        {"  -0.5 ", true, -0.5},
        {"13", true, 13},
        {"+7", true, 7},
        {"1E15", true, 1e15},
        {"1.5e-7", true, 1.5e-7},
        {".5", true, 0.5},
        {"", false, 0},
        {"   ", false, 0},
        {"1,234.5", false, 0},   // no thousands separator in the general format
        {"12,5", false, 0},      // nor a decimal comma
        {"1.2.3", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
    };
    for (const auto &c : cases) {
        // The flag starts as the opposite of the expected result, so the check passes only if
        // parseNumber sets it on success and on failure alike. A refused text must also return 0.
        bool ok = !c.ok;
        EXPECT_EQ(parseNumber(QLatin1String(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(NumFmtParse, GeneralTextsRoundTrip)
{
    // Values of up to 15 significant digits come back exactly…
    for (double v : {1234567.89, -0.01, 0.00001, 2.675, 123456789012345.0, 1e20, -3.5e-9})
        EXPECT_EQ(parseNumber(generalFormat(v)), v) << v;
    // …and texts in the general format are written back unchanged.
    for (const char *t : {"0.3", "-1234.56", "13", "0.0000123", "1E15", "-1.5E-7"})
        EXPECT_EQ(generalFormat(parseNumber(QLatin1String(t))), QLatin1String(t)) << t;
}

TEST(NumFmtParse, ReadsMysqlFormatTexts)
{
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1,234,567.89", true, 1234567.89},
        {"-1,234.50", true, -1234.5},
        {"0.00", true, 0},
        {"999.99", true, 999.99},
        {" 1,000.00 ", true, 1000},
        {"", false, 0},
    };
    // Unlike parseNumber, this parser accepts comma thousand separators and surrounding spaces.
    // Empty text is refused and returns 0.
    for (const auto &c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(parseMysqlFormat(QLatin1String(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

struct MaskCase {
    const char *mask;
    double value;
    const char *text;
};

TEST(NumFmtMask, DisplayMasks)
{
    // A "0" digit is always written, while a "#" digit is written only when it is not zero, so
    // "#.##" turns 0 into "" and 0.5 into ".5". A comma in the integer part groups thousands. Text
    // around the digit pattern, such as "R$ ", is copied as it stands. Halves round away from zero
    // on the decimal value, so 1.005 gives 1.01 even though the double lies just below it. A
    // result that rounds to zero carries no minus sign.
    const MaskCase cases[] = {
        // Always two decimals.
        {"0.00", 0, "0.00"},
        {"0.00", 0.5, "0.50"},
        {"0.00", -3.5, "-3.50"},
        {"0.00", 1234567.891, "1234567.89"},
        {"0.00", 2.675, "2.68"},          // half away from zero on the written value
        {"0.00", -2.675, "-2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 999.995, "1000.00"},     // the carry runs into a new digit
        {"0.00", -0.001, "0.00"},         // no minus sign on a zero
        {"0.00", -0.005, "-0.01"},
        {"########0.00", 0, "0.00"},
        {"########0.00", -0.5, "-0.50"},
        {"########0.00", 12345678901.125, "12345678901.13"},
        // At most two decimals, only the digits present.
        {"#.##", 0, ""},
        {"#.##", 0.001, ""},
        {"#.##", 0.5, ".5"},
        {"#.##", 0.05, ".05"},
        {"#.##", 13, "13"},
        {"#.##", 13.1, "13.1"},
        {"#.##", 2.005, "2.01"},
        {"#.##", 0.996, "1"},
        {"#.##", -0.5, "-.5"},
        {"#.##", -13.456, "-13.46"},
        {"#.##", 1234567.891, "1234567.89"},
        {"##.##", 0, ""},
        {"##.##", 1234.5, "1234.5"},
        // Thousands grouped, zero as ".00".
        {",.00", 0, ".00"},
        {",.00", 0.5, ".50"},
        {",.00", -0.5, "-.50"},
        {",.00", 123, "123.00"},
        {",.00", 1000, "1,000.00"},
        {",.00", 999.999, "1,000.00"},
        {",.00", 100000, "100,000.00"},
        {",.00", 1234567.5, "1,234,567.50"},
        {",.00", -1234.5, "-1,234.50"},
        {",.00", -1234567.125, "-1,234,567.13"},
        // Other masks of the same characters follow the same rules.
        {"0.000", 1.2345, "1.235"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"0", 2.5, "3"},
        {"0.0#", 2.5, "2.5"},
        {"0.0#", 2, "2.0"},
        // The patterns of the fiscal screens, each with its zero.
        {"#,###.##", 0, ""},
        {"#,###.##", 1234.5, "1,234.5"},
        {"#,###.##", -1234.567, "-1,234.57"},
        {"##,###.##", 0, ""},
        {"##,###.##", 12345678.9, "12,345,678.9"},
        {"###,###.##", 0, ""},
        {"###,###.##", 999.995, "1,000"},
        {"#,###.#0", 0, ".00"},
        {"#,###.#0", 1.5, "1.50"},
        {"#,###.#0", 1234567.125, "1,234,567.13"},
        {"#,###.#0", -0.5, "-.50"},
        {"R$ #,###.00", 0, "R$ .00"},
        {"R$ #,###.00", 1234.5, "R$ 1,234.50"},
        {"R$ #,###.00", -1234.5, "R$ -1,234.50"},
        {"0.00 R$", 1234.5, "1234.50 R$"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(formatMask(c.value, QLatin1String(c.mask)), QLatin1String(c.text))
            << c.mask << " " << c.value;
}

// Amounts in whole cents round as the masks show them, and sums of cents carry
// no binary residue where a sum of doubles does.
TEST(NumFmtMask, CentsRoundAsTheMasksShow)
{
    const struct {
        double value;
        qint64 cents;
    } cases[] = {
        {0, 0},           {2.675, 268},         {-2.675, -268},   {1.005, 101},
        {0.125, 13},      {-0.004, 0},          {2700.000293, 270000}, {999.99853458, 100000},
        {1234567.891, 123456789},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toCents(c.value), c.cents) << c.value;
    // A thousand additions of 0.1 as doubles leave a residue that the general format still shows.
    // Each toCents(0.1) is exactly 10, so the cents total 10000 and divide back to exactly 100.
    double sum = 0;
    qint64 cents = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += 0.1;
        cents += toCents(0.1);
    }
    EXPECT_NE(formatMask(sum, ""), "100"); // the residue a sum of doubles keeps
    EXPECT_EQ(formatMask(double(cents) / 100, ""), "100");
    EXPECT_EQ(formatMask(1268.46, kMoneyMask), "1,268.46");
}

TEST(NumFmtMask, UnknownMaskGivesGeneralFormat)
{
    // A mask with no usable digit pattern falls back to generalFormat. This covers literal text
    // alone ("R$"), a lone comma, and a comma after the decimal point ("0.0,0").
    for (const char *mask : {"", "abc", "R$", ",", "0.0,0"}) {
        EXPECT_EQ(formatMask(1234.5, QLatin1String(mask)), QStringLiteral("1234.5")) << mask;
        EXPECT_EQ(formatMask(0.1 + 0.2, QLatin1String(mask)), QStringLiteral("0.3")) << mask;
    }
}

TEST(NumFmtMysql, FormatsLikeTheServerOnDoubles)
{
    // Each text is what MariaDB's FORMAT(v, 2) gives for the value as a DOUBLE.
    const FormatCase cases[] = {
        {0, "0.00"},
        {100, "100.00"},
        {1000, "1,000.00"},
        {999.999, "1,000.00"},
        {1234567.891, "1,234,567.89"},
        {-1234.5, "-1,234.50"},
        {-1234567.891, "-1,234,567.89"},
        {2.675, "2.68"},          // 2.675 × 100 is exactly 267.5 in double: tie to even
        {-2.675, "-2.68"},
        {1.005, "1.00"},          // 1.005 × 100 is 100.4999… in double
        {0.125, "0.12"},          // exact tie: to even
        {0.375, "0.38"},
        {8.345, "8.35"},
        {0.015, "0.02"},
        {1234.565, "1,234.56"},
        {1234567.125, "1,234,567.12"},
        {-0.001, "0.00"},
        {-0.005, "0.00"},
    };
    // Unlike formatMask, this format rounds the double as it is stored, and exact ties go to even.
    // So 1.005 gives "1.00" here but "1.01" under the "0.00" mask, 0.125 gives "0.12" against
    // "0.13", and -0.005 gives "0.00" against "-0.01".
    for (const FormatCase &c : cases)
        EXPECT_EQ(mysqlFormat2(c.value), QLatin1String(c.text)) << c.value;
    // Values with at most two decimals survive formatting and parsing back unchanged, including
    // negative values and zero.
    for (double v : {1234567.89, -0.5, 0.0, 12.3})
        EXPECT_EQ(parseMysqlFormat(mysqlFormat2(v)), v) << v;
}

TEST(NumFmt, IgnoresTheDefaultLocale)
{
    // The previous default is saved first because the locale is process-wide. The EXPECT checks do
    // not abort, so the restore at the end always runs. An ASSERT placed before it could leave
    // Portuguese in place for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(generalFormat(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(parseNumber(QStringLiteral("1234.5")), 1234.5);
    EXPECT_EQ(formatMask(1234.5, QStringLiteral(",.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(mysqlFormat2(1234.5), QStringLiteral("1,234.50"));
    QLocale::setDefault(before);
}

TEST(NumFmtDate, DayMonthYearTexts)
{
    EXPECT_EQ(dateText(QDate(2020, 1, 5)), QStringLiteral("05/01/2020"));
    EXPECT_EQ(dateText(QDate(2016, 5, 31)), QStringLiteral("31/05/2016"));
    // An invalid date gives an empty text rather than a placeholder.
    EXPECT_EQ(dateText(QDate()), QString());

    // Parsing accepts single-digit days and months and surrounding spaces. It refuses impossible
    // days such as 31/02, year-first order, month 13, two-digit years and empty text, and each
    // refusal returns an invalid date.
    EXPECT_EQ(parseDateText(QStringLiteral("05/01/2020")), QDate(2020, 1, 5));
    EXPECT_EQ(parseDateText(QStringLiteral("5/1/2020")), QDate(2020, 1, 5));
    EXPECT_EQ(parseDateText(QStringLiteral(" 31/05/2016 ")), QDate(2016, 5, 31));
    for (const char *bad : {"", "31/02/2020", "2020-01-05", "05/13/2020", "05/01/20", "abc"})
        EXPECT_FALSE(parseDateText(QLatin1String(bad)).isValid()) << bad;
}

} // namespace
