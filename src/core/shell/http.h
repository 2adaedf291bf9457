#pragma once
// HTTP GET. httpGet waits for its answer and gives up after a short timeout,
// so a slow or dead web server delays the caller by at most that (the
// public-address page of the access log, the update control file); on the
// window's thread the transfer runs on a thread of its own meanwhile, and the
// window paints while the user's input waits for the answer. httpDownload
// is for transfers that take longer (the update package): it keeps the window
// responsive, reports its progress and can be stopped.
// Only http and https are followed; https certificates are verified against the
// system's CAs plus the optional CA file of the settings.
#include <QByteArray>
#include <QString>
#include <functional>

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
    bool cancelled = false; // stopped before its end (httpDownload)
    long status = 0;  // HTTP status, 0 when no response arrived
    QByteArray body;
    QString error;    // why it failed, for logs and messages
};

constexpr int kHttpTimeoutMs = 5000;

HttpResponse httpGet(const QString &url, const HttpOptions &options = {});

// Told how far a download got: bytes received so far and the whole size (0 while
// the server has not said it). Returning false stops the download.
using HttpProgress = std::function<bool(qint64 received, qint64 total)>;

// The same GET, run on a worker thread while the calling thread's event loop
// goes on, so the window stays responsive. progress is called on the calling
// thread about ten times a second while the transfer runs, and once more with
// the final size when it completed; a false answer stops it (the response is
// then cancelled and holds no body). The transfer also stops when the
// application quits meanwhile.
HttpResponse httpDownload(const QString &url, const HttpOptions &options, const HttpProgress &progress);

} // namespace zub
