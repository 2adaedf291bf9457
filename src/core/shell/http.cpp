#include "core/shell/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <curl/curl.h>
#include <memory>

#include "core/base/appversion.h"
#include "core/shell/curltls.h"

namespace zub {

namespace {

struct Sink {
    QByteArray *body;
    qint64 maxBytes;
    bool tooLarge = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    if (sink->body->size() + qint64(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    sink->body->append(data, qsizetype(n));
    return n;
}

// What a transfer needs, gathered on the calling thread so that a worker thread
// reads nothing shared.
struct Request {
    QByteArray url;
    QByteArray agent;
    QByteArray extraCas;
    HttpOptions options;
};

Request prepare(const QString &url, const HttpOptions &options)
{
    return Request{url.toUtf8(), "Zubernacolo/" + pegaversao().toLatin1(), extraCaCertificates(), options};
}

// The state of a download as its worker thread sees it.
struct Live {
    std::atomic<qint64> received{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> stop{false};
};

int onProgress(void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto *live = static_cast<Live *>(user);
    live->received = qint64(dlnow);
    live->total = qint64(dltotal);
    return live->stop ? 1 : 0; // non-zero makes libcurl end the transfer
}

HttpResponse transfer(const Request &req, Live *live)
{
    HttpResponse r;
    curlGlobalInit();
    CURL *curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("libcurl não iniciou");
        return r;
    }
    const HttpOptions &options = req.options;
    Sink sink{&r.body, options.maxBytes};
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, req.url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROXY, ""); // never through a proxy of the environment
    curl_easy_setopt(curl, CURLOPT_USERAGENT, req.agent.constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMin(options.timeoutMs, kHttpTimeoutMs)));
    if (options.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.stallSeconds));
    }
    verifyTls(curl, req.extraCas);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    if (live) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, live);
    }

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        r.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
        r.error = sink.tooLarge ? QStringLiteral("resposta maior que o limite")
                                : QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        r.body.clear();
        return r;
    }
    if (r.status < 200 || r.status > 299) {
        r.error = QStringLiteral("HTTP %1").arg(r.status);
        return r;
    }
    r.ok = true;
    return r;
}

constexpr int kProgressIntervalMs = 100;

// Runs the transfer on a thread of its own while this thread's event loop
// goes on (with flags: ExcludeUserInputEvents keeps the user's clicks and keys
// for afterwards), so the window paints while the network answers. progress is
// asked about ten times a second and once more with the final size; a false
// answer stops the transfer. The loop ends early only when the application
// quits: the transfer is then stopped too.
HttpResponse transferOffThread(const Request &req, const HttpProgress &progress,
                               QEventLoop::ProcessEventsFlags flags)
{
    // libcurl blocks the thread it runs on. The easy handle stays on the
    // worker; only the counters and the stop flag are shared, and the progress
    // is read here on a timer, so the caller's display is only ever touched
    // from its own thread.
    Live live;
    HttpResponse r;
    QEventLoop loop;
    bool finished = false;
    bool stopped = false; // the caller answered "stop"
    const auto report = [&](qint64 received, qint64 total) {
        if (!stopped && progress && !progress(received, total)) {
            stopped = true;
            live.stop = true;
        }
    };
    std::unique_ptr<QThread> worker(QThread::create([&] { r = transfer(req, &live); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer poll;
    poll.setInterval(kProgressIntervalMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] { report(live.received, live.total); });
    worker->start();
    if (progress)
        poll.start();
    loop.exec(flags);
    poll.stop();
    const bool interrupted = !finished;
    if (interrupted)
        live.stop = true;
    worker->wait();
    if (r.ok && !interrupted)
        report(r.body.size(), qMax(qint64(live.total), qint64(r.body.size())));
    if (stopped || interrupted) {
        r.ok = false;
        r.cancelled = true;
        r.body.clear();
        r.error = stopped ? QStringLiteral("transferência cancelada")
                          : QStringLiteral("transferência interrompida: o programa está sendo fechado");
    }
    return r;
}

} // namespace

HttpResponse httpGet(const QString &url, const HttpOptions &options)
{
    const Request req = prepare(url, options);
    // On the window's thread the wait must not freeze the window: the transfer
    // goes to a thread of its own, and the user's input waits until it ends.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return transferOffThread(req, {}, QEventLoop::ExcludeUserInputEvents);
    return transfer(req, nullptr);
}

HttpResponse httpDownload(const QString &url, const HttpOptions &options, const HttpProgress &progress)
{
    return transferOffThread(prepare(url, options), progress, QEventLoop::AllEvents);
}

} // namespace zub
