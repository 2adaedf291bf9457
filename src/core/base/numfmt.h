#pragma once
// Every conversion between numbers and texts of the program goes through here.
// All of it works in the C locale whatever the machine's settings: '.' is the
// decimal separator and no thousands separator is written or read, except in the
// display masks and the texts of MySQL's FORMAT() that carry ',' between thousands.
//
// Screen arithmetic keeps its figures as the texts of edits and labels: results
// are written with generalFormat and read back with parseNumber.
#include <QDate>
#include <QString>

namespace zub {

// The general format: the shortest decimal text of the value rounded to 15
// significant digits ("1234567.5", 0.1 + 0.2 → "0.3", 13 → "13", -0.5 → "-0.5").
// Fixed notation is used while the value has at most 15 integer digits and is at
// least 0.00001 in size; beyond that the text takes an exponent with an upper-case
// E and no '+' or leading zeros ("1E15", "1.5E-6", "-2.25E20"). Zero (also minus
// zero) is "0"; the non-numbers are "NAN", "INF" and "-INF".
QString generalFormat(double v);

// Reads a text written in the general format (also with an exponent 'e'/'E' or a
// leading '+'), ignoring blanks around it. No thousands separator is accepted.
// An empty or unreadable text gives 0 with *ok false.
double parseNumber(const QString &text, bool *ok = nullptr);

// Reads a text of MySQL's FORMAT(x, n) ("1,234,567.89", "-1,234.50", "0.00") by
// removing every ',' and reading the rest with parseNumber.
double parseMysqlFormat(const QString &text, bool *ok = nullptr);

// Shows a value through a display mask:
//   "0.00", "########0.00"  always two decimals, at least one integer digit
//                           (0 → "0.00", -3.5 → "-3.50", 1234567.891 → "1234567.89");
//   "#.##", "##.##"         at most two decimals, only the digits present
//                           (0.5 → ".5", 13 → "13", 13.1 → "13.1", 0 → "");
//   ",.00"                  thousands grouped with ',', always two decimals, no
//                           forced integer digit (1234567.5 → "1,234,567.50", 0 → ".00").
//   "#,###.##", "##,###.##", "###,###.##"  grouped, at most two decimals, zero as "";
//   "#,###.#0"              grouped, always two decimals (the last '0' decides), zero as ".00".
// Text before the first and after the last placeholder is written as it stands
// ("R$ #,###.00" gives "R$ 1,234.50").
// In general a mask is '#', '0' and ',' before an optional '.', then '0's and '#'s:
// a '0' before the point is a forced integer digit, a ',' there turns grouping on,
// a '0' after it a forced decimal, a '#' after it an optional one. Any other mask
// (the empty one too) gives generalFormat.
// Rounding is half away from zero on the value's 15-significant-digit decimal text,
// so 2.675 shows as "2.68" and 1.005 as "1.01", as written rather than as held in
// binary. A value that rounds to zero shows no minus sign.
QString formatMask(double v, const QString &mask);

// How the screens show an amount of money where no other mask is named: ','
// between thousands and always two decimals, as the server's FORMAT() texts
// beside it ("1,268.46", "0.00", "-13.00").
inline const QString kMoneyMask = QStringLiteral("#,##0.00");

// The same in an edit the user types into: no thousands separator, so that the
// text shown reads back as the number it shows.
inline const QString kTypedMoneyMask = QStringLiteral("0.00");

// An amount in whole cents, rounded as formatMask rounds (half away from zero
// on the value's 15-significant-digit text: 2.675 is 268 cents). Adding amounts
// in cents adds exactly what the screens show, however many there are.
qint64 toCents(double v);

// The text that MySQL's FORMAT(v, 2) gives for a floating-point value, as the amount
// columns are: ',' between thousands, '.' before exactly two decimals. The server
// rounds v × 100 as a binary double to the nearest integer, ties to even, so 2.675
// gives "2.68" (2.675 × 100 is exactly 267.5 in double) but 1.005 gives "1.00"
// (100.4999…) and 0.125 gives "0.12"; a result of zero is "0.00", never "-0.00".
QString mysqlFormat2(double v);

// A date as the screens show it, "dd/MM/yyyy"; the empty text for a null date.
QString dateText(const QDate &d);

// Reads "dd/MM/yyyy" (one-digit day and month also accepted), ignoring blanks
// around it; a null QDate when the text is not such a date.
QDate parseDateText(const QString &text);

} // namespace zub
