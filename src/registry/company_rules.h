#pragma once
// Rules of the company register that need no widgets: the check of the two
// mobile numbers of a company's administrator and of the company's name before
// its data is stored.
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
