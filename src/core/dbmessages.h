#pragma once
// Turns the server's refusals into a sentence the office staff understand,
// keeping the server's own reason after it.
#include <QString>

namespace zub {
class DbError;

QString friendlyDbMessage(const DbError &e);
// True for errors that mean the connection is gone (worth a reconnect).
bool isConnectionLost(const DbError &e);

} // namespace zub
