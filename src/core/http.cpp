/*
 * Performs one blocking GET with libcurl: the body is collected into the response by a size-capped
 * write callback. When the settings name a CA file, its certificates are added to libcurl's trust
 * store by an SSL context callback. globalInit runs curl_global_init once before any handle is
 * made. Each call owns its easy handle from init to cleanup, and failures come back in
 * HttpResponse::error.
 */
#include "core/http.h"

#include <QFile>
#include <curl/curl.h>
#include <mutex>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "core/appversion.h"
#include "core/settings.h"

namespace zub {

namespace {

// State passed to writeBody through CURLOPT_WRITEDATA; tooLarge lets httpGet tell the size cap
// apart from a network failure.
struct Sink {
    QByteArray *body;
    qint64 maxBytes;
    bool tooLarge = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    // The check is cumulative: with the default cap of 1048576 bytes, 1048000 bytes already held
    // plus a 1000-byte chunk is refused at that chunk.
    if (sink->body->size() + qint64(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    sink->body->append(data, qsizetype(n));
    return n;
}

// Adds the certificates of the settings' CA file to the ones libcurl already
// trusts (the system's), so that a firm's own CA works without replacing them.
CURLcode addExtraCas(CURL *, void *sslCtx, void *user)
{
    const auto *pem = static_cast<const QByteArray *>(user);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslCtx));
    BIO *bio = BIO_new_mem_buf(pem->constData(), int(pem->size()));
    if (!bio)
        return CURLE_SSL_CERTPROBLEM;
    // PEM_read_bio_X509 returns null at the end of the buffer or at the first block it cannot
    // parse, so the loop stops there.
    while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert); // an already known certificate is not an error
        // The store keeps its own reference to an added certificate, so the one just read is freed
        // here.
        X509_free(cert);
    }
    BIO_free(bio);
    return CURLE_OK;
}

void globalInit()
{
    // call_once makes concurrent first calls wait for a single curl_global_init.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpResponse httpGet(const QString &url, const HttpOptions &options)
{
    HttpResponse r;
    globalInit();
    CURL *curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("libcurl não iniciou");
        return r;
    }
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray agent = "Zubernacolo/" + pegaversao().toLatin1();
    Sink sink{&r.body, options.maxBytes};
    // Zero-filled, so an empty first byte after a failure means libcurl wrote no detail and
    // curl_easy_strerror is used instead.
    char errbuf[CURL_ERROR_SIZE] = {0};
    QByteArray extraCas;

    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Both the first URL and every redirect target are limited to http and https, with at most
    // five hops.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROXY, ""); // never through a proxy of the environment
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.timeoutMs));
    // The connect phase never exceeds kHttpTimeoutMs, even when a download raises timeoutMs:
    // 600000 still connects within 5000 ms.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMin(options.timeoutMs, kHttpTimeoutMs)));
    if (options.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.stallSeconds));
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);

    const QString caFile = settings().mailCaFile;
    // An unreadable or empty CA file leaves only the system's CAs and reports no error.
    if (!caFile.isEmpty()) {
        QFile f(caFile);
        if (f.open(QIODevice::ReadOnly))
            extraCas = f.readAll();
        if (!extraCas.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addExtraCas);
            curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &extraCas);
        }
    }

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    // The partial body is dropped, and the size cap is named instead of libcurl's generic write
    // error.
    if (rc != CURLE_OK) {
        r.error = sink.tooLarge ? QStringLiteral("resposta maior que o limite")
                                : QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        r.body.clear();
        return r;
    }
    // A non-2xx reply keeps its body but ok stays false; a 404, for example, gives the error "HTTP
    // 404".
    if (r.status < 200 || r.status > 299) {
        r.error = QStringLiteral("HTTP %1").arg(r.status);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace zub
