#pragma once
// Outgoing mail. Every e-mail of the program is one HTML message sent from a
// mail account over SMTP with implicit TLS: invoice requests and their
// text-message notices, the deposit report, re-sends of logged e-mails (from a
// company's own account, EnviarEmail) and payout statements (from the
// consultancy's account of the settings, EnviarEmail_xrbn).
//
// A send reports success only when the server accepted the message for
// delivery; otherwise it gives the reason. It shows nothing itself: a single
// send shows mailFailureText(reason), a loop over many recipients collects its
// failures in MailFailures and shows them once at its end.
//
// The message goes through one MailSender: the SMTP one unless a test installed
// another (a recorder, or the SMTP sender aimed at a local server).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

// The account a message goes out through.
struct MailAccount {
    QString server;      // SMTP server name; the port comes from the settings
    QString address;     // sender address: From, Reply-To, read receipt and login user name
    QString password;
    QString displayName; // shown beside the sender address
};

struct MailMessage {
    QString subject;
    QString recipients;  // one address or a comma-separated list
    QString copyList;    // the same form; empty for none
    QString attachment;  // full path of a file; empty, or a file that does not exist: none
    QStringList bodyLines; // HTML, joined into one text with each line ended by CR LF
};

struct MailResult {
    bool sent = false; // the server accepted the message for delivery
    QString error;     // why not, in words for the user
};

class MailSender {
public:
    virtual ~MailSender() = default;
    virtual MailResult send(const MailAccount &account, const MailMessage &message) = 0;
};

// Composes with GMime and sends through libcurl over smtps to the account's
// server on the settings' mail port, verifying the server's certificate.
class SmtpMailSender : public MailSender {
public:
    MailResult send(const MailAccount &account, const MailMessage &message) override;
};

// The sender in force (the SMTP one unless a test installed another).
MailSender &mailSender();
// Installs another sender; nullptr restores the SMTP one. Not owned.
void setMailSender(MailSender *sender);

// A message ready for the wire: its bytes (CR LF line ends) and its envelope.
struct ComposedMail {
    QByteArray bytes;
    QByteArray envelopeFrom;
    QList<QByteArray> envelopeRecipients; // every address of To and Cc
    QString error;                        // not empty: the message could not be made
};

// Builds the message: From (display name and address), Reply-To and the read
// receipt (Disposition-Notification-To, the From entry), To, Cc, subject, high
// priority (X-Priority 1, Importance high), date, message id, the HTML body in
// UTF-8 and, when its file exists, the attachment. Line breaks in header values
// become blanks; non-ASCII header text is encoded by GMime.
ComposedMail composeMail(const MailAccount &account, const MailMessage &message, const QDateTime &date);

// Sends one HTML e-mail from the account of the caller's choice. True only when
// the server accepted it; otherwise false, with the reason in *reason.
bool EnviarEmail(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                 const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                 const QStringList &ACorpo, QString *reason = nullptr);

// The same through the consultancy's account of the settings (Mail/XrbnServer,
// Mail/XrbnPassword), under the name "XRBN Consultoria", from mailresp (one of
// its mailboxes, chosen by the caller).
bool EnviarEmail_xrbn(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                      const QString &mailresp, const QStringList &ACorpo, QString *reason = nullptr);

// The subject of a text-message notice: the two phone numbers of a company's
// administrators, each after "+55", separated by a comma ("+55" alone where a
// number is empty).
QString textMessageSubject(const QString &celAdm1, const QString &celAdm2);

// Sends a text-message notice: an e-mail to the gateway address of the settings
// (Sms/Gateway) whose subject names the phones and whose one body line is text
// without accents, from the account given (that of the request it announces).
bool sendTextMessageNotice(const QString &celAdm1, const QString &celAdm2, const QString &text,
                           const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                           QString *reason = nullptr);

// What a single send shows when it failed: "Erro ao tentar enviar: " and the reason.
QString mailFailureText(const QString &reason);

// The failures of a loop of sends, shown once at its end.
class MailFailures {
public:
    // who: how the user knows the recipient (a company, a professional).
    void add(const QString &who, const QString &reason);
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype count() const { return m_lines.size(); }
    // "Erro ao tentar enviar:" and one line per failure ("who: reason").
    QString text() const;
    // Shows text() as one message, when there was any failure.
    void show() const;

private:
    QStringList m_lines;
};

} // namespace zub
