/*
 * Starts libcurl once per process and makes each transfer verify the server's certificate and host
 * name. When the settings name a CA file, verifyTls registers addExtraCas with a pointer to the
 * caller's PEM bytes, and libcurl calls it while building the OpenSSL context to add those
 * certificates to the system's store.
 */
#include "core/shell/curltls.h"

#include <QFile>
#include <curl/curl.h>
#include <mutex>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "core/base/settings.h"

namespace zub {

namespace {

// Reads certificates one after another until none is left, so a file with several authorities adds
// them all.
CURLcode addExtraCas(CURL *, void *sslCtx, void *user)
{
    const auto *pem = static_cast<const QByteArray *>(user);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslCtx));
    BIO *bio = BIO_new_mem_buf(pem->constData(), int(pem->size()));
    if (!bio)
        return CURLE_SSL_CERTPROBLEM;
    while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert); // an already known certificate is not an error
        // The store takes its own reference, so this reference is released here.
        X509_free(cert);
    }
    BIO_free(bio);
    return CURLE_OK;
}

} // namespace

void curlGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray extraCaCertificates()
{
    const QString caFile = settings().mailCaFile;
    if (caFile.isEmpty())
        return {};
    QFile f(caFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void verifyTls(CURL *curl, const QByteArray &extraCas)
{
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // Level 2 requires the certificate to name the host being reached.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCas.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addExtraCas);
        // Only the pointer is kept, which is why extraCas must outlive the transfer.
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &extraCas);
    }
}

} // namespace zub
