#pragma once
// One blocking HTTP GET (the public-address page of the access log, the update
// control file and package). It runs on the calling thread and gives up after a
// short timeout, so a slow or dead web server delays the caller by at most that.
// Only http and https are followed; https certificates are verified against the
// system's CAs plus the optional CA file of the settings.
#include <QByteArray>
#include <QString>

namespace zub {

struct HttpOptions {
    // Whole transfer, connection included.
    int timeoutMs = 5000;
    // Larger bodies are refused (the transfer is cut and reported as failed).
    qint64 maxBytes = 1024 * 1024;
    // When > 0: the transfer is abandoned when fewer than 1 byte per second
    // arrived during this many seconds (for downloads whose total time is long).
    int stallSeconds = 0;
};

struct HttpResponse {
    bool ok = false;  // the transfer completed with a 2xx status
    long status = 0;  // HTTP status, 0 when no response arrived
    QByteArray body;
    QString error;    // why it failed, for logs and messages
};

constexpr int kHttpTimeoutMs = 5000;

HttpResponse httpGet(const QString &url, const HttpOptions &options = {});

} // namespace zub
