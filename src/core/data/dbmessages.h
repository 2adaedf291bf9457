#pragma once
// Turns the server's refusals into a sentence the office staff understand,
// keeping the server's own reason after it.
#include <QString>

namespace zub {
class DbError;

// A lost connection reads "A conexão com o banco de dados foi perdida." with the
// server's text on a second line.
QString friendlyDbMessage(const DbError &e);

} // namespace zub
