/*
 * Runs a private MariaDB server through scripts/local-db.sh, with its data and settings file in a
 * temporary folder and the port passed by environment. The constructor picks a free loopback port,
 * starts the server, then reads the program's account from zubernacolo.ini and the admin account
 * from mariadb/admin.cnf, both written by that start. stop, start and the destructor call the
 * script again. pause and resume send SIGSTOP and SIGCONT to the process named in the server's pid
 * file.
 */
#include "support/ownserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace zubtest {

namespace {
// The port is only free when chosen: the socket is closed before the server binds it, so another
// process may take it in between.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    // Unlike downUrl, no fallback port here; failure throws.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(a.sin_port);
}

QString readPid(const QString &folder)
{
    QFile f(folder + "/mariadb/mysqld.pid");
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // A missing pid file, as when the server is stopped, gives an empty text, and pause or resume
    // then does nothing.
    return QString::fromLatin1(f.readAll()).trimmed();
}
} // namespace

OwnServer::OwnServer()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    // A port taken between choosing it and the server's start: one more try.
    for (int attempt = 0;; ++attempt) {
        m_port = freePort();
        try {
            script("start");
            break;
        } catch (const std::runtime_error &) {
            // The second failure is passed on; after the first, the half-made mariadb folder is
            // removed so the next start begins clean.
            if (attempt > 0)
                throw;
            QDir(m_dir.path() + "/mariadb").removeRecursively();
        }
    }
    // These settings files are read only after a successful start, which is what creates them.
    QSettings ini(m_dir.path() + "/zubernacolo.ini", QSettings::IniFormat);
    m_app.host = "127.0.0.1";
    m_app.port = m_port;
    m_app.user = ini.value("LoginDatabase/User").toString();
    m_app.password = ini.value("LoginDatabase/Password").toString();
    m_app.database = "zub_demo";
    QSettings admin(m_dir.path() + "/mariadb/admin.cnf", QSettings::IniFormat);
    m_admin = m_app;
    m_admin.user = admin.value("ZUB_TEST_DB_USER").toString();
    m_admin.password = admin.value("ZUB_TEST_DB_PASS").toString();
}

OwnServer::~OwnServer()
{
    try {
        // A frozen server cannot act on the stop, so it is resumed first; errors are swallowed
        // because a destructor must not throw.
        resume();
        script("stop");
    } catch (...) {
    }
}

void OwnServer::script(const QString &command)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZUB_DB_PORT", QString::number(m_port));
    env.insert("ZUB_CONFIG", m_dir.path() + "/zubernacolo.ini");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZUB_SOURCE_DIR "/scripts/local-db.sh"), {command, m_dir.path() + "/mariadb"});
    // Waits up to two minutes; on a timeout or nonzero exit, the error carries the script's stderr
    // and stdout plus the last 2000 bytes of the server's error log.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        QFile log(m_dir.path() + "/mariadb/error.log");
        const QByteArray tail = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
        throw std::runtime_error(("local-db.sh " + command + " failed: ").toStdString() +
                                 p.readAllStandardError().toStdString() + p.readAllStandardOutput().toStdString() +
                                 tail.toStdString());
    }
}

zub::DbSettings OwnServer::clientSettings() const { return m_app; }

zub::DbSettings OwnServer::loginSettings() const
{
    zub::DbSettings s = m_app;
    // The login database shares the program's account and differs only in database name.
    s.database = "zelpa";
    return s;
}

zub::DbSettings OwnServer::adminSettings(const QString &database) const
{
    zub::DbSettings s = m_admin;
    s.database = database;
    return s;
}

void OwnServer::stop() { script("stop"); }
void OwnServer::start() { script("start"); }

void OwnServer::pause()
{
    const QString pid = readPid(m_dir.path());
    // Without a pid file no signal is sent, and the result of kill is not checked.
    if (!pid.isEmpty())
        ::kill(pid.toInt(), SIGSTOP);
}

void OwnServer::resume()
{
    const QString pid = readPid(m_dir.path());
    if (!pid.isEmpty())
        ::kill(pid.toInt(), SIGCONT);
}

} // namespace zubtest
