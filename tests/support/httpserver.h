#pragma once
// A local web server for tests (tests/support/http_server.py run with the
// system's python3): serves the files of a folder on a free 127.0.0.1 port and
// records the path of every request.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zubtest {

struct HttpServerOptions {
    double delaySeconds = 0; // wait before each answer
    QString certFile;        // with keyFile: HTTPS
    QString keyFile;
};

class HttpServer {
public:
    using Options = HttpServerOptions;
    // Serves root (a new temporary folder when empty).
    explicit HttpServer(const QString &root = QString(), const Options &options = Options());
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    QString root() const { return m_root; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" (https with a certificate).
    QString url() const;
    // Writes a file under the served folder (path like "/ip.php"), creating folders.
    void put(const QString &path, const QByteArray &content);
    // Paths asked for so far, in order.
    QStringList requests() const;

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_root;
    QString m_log;
    bool m_https = false;
    int m_port = 0;
    QProcess m_proc;
};

// A port of 127.0.0.1 where nothing listens (a web server that is down).
QString downUrl();

} // namespace zubtest
