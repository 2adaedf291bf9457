#include "support/testcert.h"

#include <QDir>
#include <QProcess>
#include <stdexcept>

namespace zubtest {

TestCertificate makeTestCertificate(const QString &dir)
{
    const TestCertificate c{QDir(dir).filePath("cert.pem"), QDir(dir).filePath("key.pem")};
    QProcess openssl;
    // An EC key: made in milliseconds, where RSA takes a noticeable part of a second.
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                              "-keyout", c.key, "-out", c.cert});
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        throw std::runtime_error("openssl req failed: " + openssl.readAllStandardError().toStdString());
    return c;
}

} // namespace zubtest
