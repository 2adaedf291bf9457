#pragma once
// Rules of the professionals register that need no screen: the CPF as the
// register compares it, and the generated password.
#include <QString>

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
