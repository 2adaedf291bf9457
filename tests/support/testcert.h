#pragma once
// A self-signed certificate for 127.0.0.1, made by openssl for a test's TLS
// server; the program trusts it when the settings name it as the CA file.
#include <QString>

namespace zubtest {

struct TestCertificate {
    QString cert; // PEM certificate, also the CA file that trusts it
    QString key;  // PEM private key
};

// Writes cert.pem and key.pem into dir; throws when openssl fails.
TestCertificate makeTestCertificate(const QString &dir);

} // namespace zubtest
