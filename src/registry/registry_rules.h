#pragma once
// Rules of the registers that need no widgets: the check of the two mobile
// numbers of a company's administrator and of the company's name before its
// data is stored; the CPF as the professionals register compares it, and the
// generated password.
#include <QString>

namespace zub {

// A mobile number is written as area code and number, "xxyyyyyzzzz": exactly
// 11 digits. An empty text passes, and so does "0": the column holds a number,
// and 0 is what a company without a mobile number has stored. Anything else
// (fewer or more digits, letters, blanks, signs) is out of the pattern.
bool celularValido(const QString &text);

// Which of the two numbers fails the rule; the first one is checked first.
enum class CelularFalho { Nenhum, Administrador, Copia };
CelularFalho verificaCelulares(const QString &cel1, const QString &cel2);

// The message shown for a failing number (empty for Nenhum).
QString mensagemCelular(CelularFalho falho);

// A company is stored only with a name: every screen and list finds it by its
// legal name, and production rows join it by that name. Blanks alone are none.
bool temRazaoSocial(const QString &r_social);
QString mensagemSemRazaoSocial();

} // namespace zub

namespace zub::prof {

// The CPF as typed with every '.' and '-' removed. The register compares CPFs in
// this form, so "123.456.789-09" and "12345678909" are the same professional.
QString normalisedCpf(const QString &typed);

// The characters a generated password is drawn from, and its length.
inline constexpr const char *kPasswordAlphabet = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int kPasswordLength = 6;

// A new password of kPasswordLength characters, each drawn uniformly from
// kPasswordAlphabet by the system's cryptographically secure generator.
QString generatePassword();

} // namespace zub::prof
