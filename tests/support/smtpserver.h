#pragma once
// A local mail server for tests (tests/support/smtp_server.py, aiosmtpd run with
// the system's python3): SMTP with implicit TLS on a free port of 127.0.0.1,
// with a certificate made for it. It requires a login: any user name with the
// server's password, every other password refused ("535"); recipients whose
// address starts with "recusado" are refused ("550"). It keeps every message
// it accepted, as read by Python's own mail parser.
//
// Made with another behaviour it misbehaves as servers on the way sometimes do:
// HangsAfterData takes the whole message (and keeps it) but never answers;
// NeverGreets completes the TLS handshake and then says nothing at all.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "core/base/settings.h"
#include "core/shell/mail.h"

namespace zubtest {

struct ReceivedMail {
    QString mailFrom;    // envelope sender
    QStringList rcptTos; // envelope recipients the server accepted
    QString login;       // user name of the login
    QByteArray raw;      // the message as received
    QMap<QString, QString> headers; // decoded; names in lower case
    QString contentType; // of the message
    QString html;        // the HTML body, decoded
    QString htmlCharset;
    struct Attachment {
        QString fileName; // decoded
        QString contentType;
        QByteArray data;
    };
    QList<Attachment> attachments;

    // A decoded header by name (any case); empty when absent.
    QString header(const QString &name) const { return headers.value(name.toLower()); }
};

class SmtpServer {
public:
    enum class Behaviour { Normal, HangsAfterData, NeverGreets };
    explicit SmtpServer(const QString &password = QStringLiteral("Senha#123"), Behaviour behaviour = Behaviour::Normal);
    explicit SmtpServer(Behaviour behaviour) : SmtpServer(QStringLiteral("Senha#123"), behaviour) {}
    ~SmtpServer();
    SmtpServer(const SmtpServer &) = delete;
    SmtpServer &operator=(const SmtpServer &) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString password() const { return m_password; }
    // The server's certificate: as the settings' CA file, the program trusts it.
    QString caFile() const { return m_caFile; }

    // The messages accepted so far, in order.
    QList<ReceivedMail> messages() const;
    // Forgets them.
    void clear();

private:
    QTemporaryDir m_dir;
    QString m_store;
    QString m_caFile;
    QString m_password;
    int m_port = 0;
    QProcess m_proc;
};

// For as long as it lives, mail goes out through the SMTP sender with a lower
// time limit, so that a server that never answers holds a test for a moment.
class QuickMailLimit {
public:
    explicit QuickMailLimit(int limitMs) : m_sender(limitMs) { zub::setMailSender(&m_sender); }
    ~QuickMailLimit() { zub::setMailSender(nullptr); }
    QuickMailLimit(const QuickMailLimit &) = delete;
    QuickMailLimit &operator=(const QuickMailLimit &) = delete;

private:
    zub::SmtpMailSender m_sender;
};

// Runs act once, on the window's thread, as soon as the server holds a message
// (while the send that brought it may still wait for the server's answer), as
// long as this lives; done() tells whether it ran.
class OnFirstMessage {
public:
    OnFirstMessage(const SmtpServer &server, std::function<void()> act);
    bool done() const { return m_done; }

private:
    QTimer m_poll;
    bool m_done = false;
};

// A test fixture (Base) with one mail server for its whole suite, which the
// settings' mail port and CA file point at in every test; each test starts
// with no message received.
template <typename Base> class WithMailServer : public Base {
protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        mail = new SmtpServer();
    }
    static void TearDownTestSuite()
    {
        delete mail;
        mail = nullptr;
        Base::TearDownTestSuite();
    }
    void SetUp() override
    {
        Base::SetUp();
        zub::settings().mailPort = mail->port();
        zub::settings().mailCaFile = mail->caFile();
        mail->clear();
    }

    static inline SmtpServer *mail = nullptr;
};

} // namespace zubtest
