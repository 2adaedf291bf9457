/*
 * Runs a Python mail server as a child process and reads back what it received. The constructor
 * makes a certificate and a store directory inside a temporary directory, then starts the script
 * with them. The server leaves each accepted message in the store as a JSON record beside an .eml
 * file of the same base name. messages() reads those pairs back, and clear() deletes them.
 * OnFirstMessage polls messages() on a timer of the thread that creates it.
 */
#include "support/smtpserver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "support/serverprocess.h"
#include "support/testcert.h"

namespace zubtest {

// m_dir is declared before m_store, so the temporary directory already exists when m_store is
// derived from its path.
SmtpServer::SmtpServer(const QString &password, Behaviour behaviour)
    : m_store(m_dir.filePath("mail")), m_password(password)
{
    QDir().mkpath(m_store);
    const TestCertificate cert = makeTestCertificate(m_dir.path());
    m_caFile = cert.cert;
    // Indexed by int(behaviour), so the order must match the enum: HangsAfterData is 1 and passes
    // "hang-after-data".
    const char *const behaviours[] = {"normal", "hang-after-data", "no-greeting"};
    m_port = startServerScript(m_proc, "smtp_server.py",
                               {"--cert", cert.cert, "--key", cert.key, "--password", password, "--store", m_store,
                                "--behaviour", behaviours[int(behaviour)]},
                               "test mail server");
}

SmtpServer::~SmtpServer()
{
    // Kills the server and waits up to 5 s before the members go, the temporary directory among
    // them.
    m_proc.kill();
    m_proc.waitForFinished(5000);
}

QList<ReceivedMail> SmtpServer::messages() const
{
    QList<ReceivedMail> out;
    // Records are taken in file-name order. Each one needs the .eml whose name differs only in its
    // extension.
    const QStringList records = QDir(m_store).entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString &name : records) {
        QFile json(QDir(m_store).filePath(name));
        QFile eml(QDir(m_store).filePath(QString(name).replace(".json", ".eml")));
        // A record whose .eml cannot be opened throws rather than being skipped.
        if (!json.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + name.toStdString());
        const QJsonObject o = QJsonDocument::fromJson(json.readAll()).object();
        ReceivedMail m;
        m.mailFrom = o["mail_from"].toString();
        for (const QJsonValue &v : o["rcpt_tos"].toArray())
            m.rcptTos << v.toString();
        m.login = o["login"].toString();
        m.raw = eml.readAll();
        const QJsonObject headers = o["headers"].toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            m.headers.insert(it.key().toLower(), it.value().toString());
        m.contentType = o["content_type"].toString();
        m.html = o["html"].toString();
        m.htmlCharset = o["html_charset"].toString();
        for (const QJsonValue &v : o["attachments"].toArray()) {
            const QJsonObject a = v.toObject();
            m.attachments.append({a["filename"].toString(), a["content_type"].toString(),
                                  QByteArray::fromBase64(a["data"].toString().toLatin1())});
        }
        out << m;
    }
    return out;
}

OnFirstMessage::OnFirstMessage(const SmtpServer &server, std::function<void()> act)
{
    m_poll.setInterval(20);
    // server is captured by reference and must outlive this object. m_done keeps act from running
    // a second time from a timeout already queued.
    QObject::connect(&m_poll, &QTimer::timeout, [this, &server, act] {
        if (m_done || server.messages().isEmpty())
            return;
        m_done = true;
        m_poll.stop();
        act();
    });
    m_poll.start();
}

void SmtpServer::clear()
{
    QDir store(m_store);
    // Removes every file, records and .eml alike.
    for (const QString &name : store.entryList(QDir::Files))
        store.remove(name);
}

} // namespace zubtest
