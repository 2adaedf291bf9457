#pragma once
// Starts one of the tests' own servers (a Python script run with the system's
// python3, which sees Debian's Python packages) and waits for the first line it
// prints, "PORT <number>".
#include <QProcess>
#include <QStringList>

namespace zubtest {

// Runs tests/support/<script> with args in proc; returns the port it listens
// on. Throws, naming what, when it does not start or says something else.
int startServerScript(QProcess &proc, const QString &script, const QStringList &args, const char *what);

} // namespace zubtest
