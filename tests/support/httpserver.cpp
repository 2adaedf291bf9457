/*
 * Runs the web server script as a child process, passing it the folder to serve, a request log
 * file, an optional answer delay and an optional certificate and key. Tests write files with put,
 * point clients at url(), and read back the paths asked for from the log. The temporary folder
 * owns both the default root and the log, so both go away with the object.
 */
#include "support/httpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>

#include "support/serverprocess.h"

namespace zubtest {

HttpServer::HttpServer(const QString &root, const Options &options)
    : m_tmp(std::make_unique<QTemporaryDir>()), m_root(root.isEmpty() ? m_tmp->path() + "/www" : root),
      m_log(m_tmp->path() + "/requests.log"), m_https(!options.certFile.isEmpty())
{
    QDir().mkpath(m_root);
    QStringList args{"--root", m_root, "--log", m_log};
    if (options.delaySeconds > 0)
        args << "--delay" << QString::number(options.delaySeconds);
    if (m_https)
        args << "--cert" << options.certFile << "--key" << options.keyFile;
    // startServerScript launches the script and returns the port it reports.
    m_port = startServerScript(m_proc, "http_server.py", args, "test web server");
}

HttpServer::~HttpServer()
{
    m_proc.kill();
    // The process is killed outright, then given up to five seconds to be reaped.
    m_proc.waitForFinished(5000);
}

QString HttpServer::url() const
{
    return QString("%1://127.0.0.1:%2").arg(m_https ? "https" : "http").arg(m_port);
}

void HttpServer::put(const QString &path, const QByteArray &content)
{
    const QString file = m_root + path;
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    // A failed open or a short write throws instead of leaving a partial file to be served.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write " + file.toStdString());
}

QStringList HttpServer::requests() const
{
    QFile f(m_log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QString downUrl()
{
    // Take a free port and give it back: nothing listens there afterwards.
    int port = 1;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Binding to port zero lets the system choose the port, and getsockname reads back which one
    // it chose.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        close(fd);
    return QString("http://127.0.0.1:%1").arg(port);
}

} // namespace zubtest
