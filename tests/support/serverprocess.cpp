/*
 * Starts one of the tests' Python servers from the source tree and reads the port it announces on
 * its first line of standard output; every failure throws a runtime_error that names the server.
 */
#include "support/serverprocess.h"

#include <stdexcept>
#include <string>

namespace zubtest {

int startServerScript(QProcess &proc, const QString &script, const QStringList &args, const char *what)
{
    const std::string name(what);
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    proc.start("/usr/bin/python3", QStringList{QString(ZUB_SOURCE_DIR) + "/tests/support/" + script} + args);
    if (!proc.waitForStarted(10000))
        throw std::runtime_error(name + " did not start");
    // Waits in steps of 10 seconds until a whole line is buffered; standard error is kept apart
    // and only quoted when the server goes silent.
    while (!proc.canReadLine()) {
        if (!proc.waitForReadyRead(10000))
            throw std::runtime_error(name + " did not answer: " + proc.readAllStandardError().toStdString());
    }
    const QByteArray line = proc.readLine().trimmed();
    if (!line.startsWith("PORT "))
        throw std::runtime_error(name + ": unexpected output " + line.toStdString());
    // "PORT 8123" gives 8123; text after "PORT " that is not a number gives 0.
    return line.mid(5).toInt();
}

} // namespace zubtest
