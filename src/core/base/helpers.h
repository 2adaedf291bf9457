#pragma once
// Small pure functions that several screens share: the CPF check of the
// professionals registry, the accent removal of invoice-request texts, the
// rounding of on-call rates, withholdings and tax positions, and the initials
// that become the login of a new user.
#include <QDate>
#include <QString>

namespace zub {

// True when `cpf` is a Brazilian individual taxpayer number written as its eleven
// digits alone: exactly 11 characters, not one of the ten strings of eleven equal
// digits, and both modulo-11 check digits right. Anything else (points, a dash,
// blanks, letters, another length) gives false; it never throws.
bool isCPF(const QString &cpf);

// Replaces each letter of "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ" by the letter at the same
// place of "aaeouaoaeioucuAAEOUAOAEIOUCU"; every other character (è, ñ, ...) stays.
// Length and order never change.
QString RemoveAcentos(const QString &Texto);

// Rounds half away from zero to `Decimals` places. Value × 10^Decimals is first
// passed through its decimal text of 15 significant digits, so that 2.675 (held
// in binary as 2.67499999…) rounds to 2.68 as written, and 1.005 to 1.01.
double TBRound(double Value, int Decimals);

// Initials of a name: its first character and every character that follows one
// whose code is 32 or lower (a blank or a control character), each in its own
// case. "Maria da Silva" gives "MdS"; a leading blank is itself the first
// character, and of two blanks in a row the second counts as an initial.
QString PegarInicias(const QString &Valor);

// The first day of the month of d, and of the month after it (December gives
// January of the next year): a month is selected as the range between them.
QDate firstOfMonth(const QDate &d);
QDate firstOfNextMonth(const QDate &d);

// A file name made from a text the program does not control (a company's
// name): path separators and the characters that file systems refuse
// (\ / : * ? " < > | and control characters) become '-', dots in front and
// blanks and dots at the end are dropped, so the name stays one file inside the
// folder it is joined to ("ACME S/A" gives "ACME S-A"; " - 12-2020" stays as it
// is; "..", "/", "" and "  " give "-").
QString safeFileName(const QString &name);

} // namespace zub
