#pragma once
// What every libcurl transfer of the program shares: the library started once,
// and TLS that verifies the server's certificate and host name against the
// system's authorities plus the certificates of the settings' CA file (a firm's
// own CA works without replacing the system's).
#include <QByteArray>

typedef void CURL;

namespace zub {

// Starts libcurl once per process; every transfer calls it first.
void curlGlobalInit();

// The certificates of the settings' CA file, read now; empty when no file is set
// or it cannot be read (only the system's authorities are trusted then).
QByteArray extraCaCertificates();

// Turns on certificate and host-name verification on a transfer and adds
// extraCas (PEM) to the authorities it trusts. extraCas must outlive the transfer.
void verifyTls(CURL *curl, const QByteArray &extraCas);

} // namespace zub
