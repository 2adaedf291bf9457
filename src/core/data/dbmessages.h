#pragma once
// How a failure reads to the office staff: its cause in their words first
// ("a conexão com o banco de dados foi perdida"), the server's (or the
// system's) own text on a line of its own after it.
#include <QString>
#include <exception>

namespace zub {
class DbError;

struct FailureText {
    QString cause;  // a clause in Portuguese, lower case, no final stop
    QString detail; // the server's own text; empty when the cause says it all
};

FailureText describeFailure(const std::exception &e);

// "<what>: <cause>.\n<detail>" — what names the work that failed ("A lista de
// depósitos não foi gerada"). Without it the cause stands alone as a sentence.
QString failureMessage(const QString &what, const std::exception &e);

// The cause as a sentence with the server's text after it.
QString friendlyDbMessage(const DbError &e);

} // namespace zub
