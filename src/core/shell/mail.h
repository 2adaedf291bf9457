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
// The transfer runs on a thread of its own while the window's thread goes on
// handling the window (it paints and answers; the caller holds its screen
// still); the caller's code carries on, on the window's thread, once the
// server's answer is in. The settings (mail port, CA file, the consultancy's
// account, the text-message gateway) are read at each send, and one send takes
// at most kMailSendLimitMs from connect to the server's last answer.
//
// Addresses are checked before anything is sent: an entry of a recipient list
// that is no e-mail address is named and left out, and the message goes to
// the others; an address is never cut to make it fit.
//
// A send that fails says why in Portuguese; the mail library's own text and
// the server's answer follow only as details, in parentheses.
//
// While a long run offers "Cancelar" (core/kit/longrun.h), a click on it
// abandons the transfer under way at once: the message is not sent, or, when
// the server had got it whole, of unknown fate; it is never reported as sent.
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
    bool sent = false;        // the server accepted the message for delivery
    // Not sent as far as the program knows, but the whole message reached the
    // server, whose answer never came: it may have accepted it. Never logged as sent.
    bool uncertain = false;
    bool interrupted = false; // the program is closing: the transfer was abandoned
    // The user clicked "Cancelar" of the run that sends it: the transfer was
    // abandoned at once (or, the run being cancelled already, never begun).
    bool cancelled = false;
    QString error;            // why not, in words for the user
    // Entries of the recipient lists that are no e-mail address, left out
    // (the message went, or would have gone, to the others).
    QStringList skipped;
};

// The most one send may take, from the connection to the server's last
// answer; the send is cut the moment it is reached.
constexpr int kMailSendLimitMs = 30000;

class MailSender {
public:
    virtual ~MailSender() = default;
    // Called on the window's thread.
    virtual MailResult send(const MailAccount &account, const MailMessage &message) = 0;
};

// Composes with GMime and sends through libcurl over smtps to the account's
// server on the settings' mail port, verifying the server's certificate. The
// transfer runs on a worker thread; the calling thread handles its events
// meanwhile and gets the answer within limitMs.
class SmtpMailSender : public MailSender {
public:
    explicit SmtpMailSender(int limitMs = kMailSendLimitMs) : m_limitMs(limitMs) {}
    MailResult send(const MailAccount &account, const MailMessage &message) override;

private:
    int m_limitMs;
};

// One entry of a recipient list: "Name <address>" or a bare address.
struct MailRecipient {
    QString name;
    QString address;
};

// A recipient list checked: the entries that can be sent to and, as typed,
// those that cannot (a control character, such as a line break, shown as a
// blank). Entries are separated by commas (not those inside a quoted name);
// empty ones are ignored. An entry that holds a control character anywhere
// (in its name too) cannot be sent to. The company register checks its
// e-mail fields with this same rule.
struct CheckedRecipients {
    QList<MailRecipient> good;
    QStringList bad;
};
CheckedRecipients checkRecipients(const QString &list);
// A recipient list as a message went out: as it stands, or, when the send left
// out entries that are no e-mail address, the entries it went to (comma-separated,
// "Name <address>" or the address alone).
QString recipientsSentTo(const QString &list, const MailResult &sent);

// An address that can be sent to: one "@", a local part of printable
// characters without blanks, control characters or the signs an address
// cannot carry unquoted, and a domain of at least two labels of letters,
// digits and hyphens.
bool isMailAddress(const QString &address);

// The sender in force (the SMTP one unless a test installed another).
MailSender &mailSender();
// Installs another sender; nullptr restores the SMTP one. Not owned.
void setMailSender(MailSender *sender);

// A message ready for the wire: its bytes (CR LF line ends) and its envelope.
struct ComposedMail {
    QByteArray bytes;
    QByteArray envelopeFrom;
    QList<QByteArray> envelopeRecipients; // every address of To and Cc
    QStringList skipped;                  // entries of To and Cc left out (no e-mail address)
    QString error;                        // not empty: the message could not be made
};

// Builds the message: From (display name and address), Reply-To and the read
// receipt (Disposition-Notification-To, the From entry), To, Cc (the entries
// that are e-mail addresses), subject, high priority (X-Priority 1, Importance
// high), date, message id, the HTML body in UTF-8 and, when its file exists,
// the attachment. Line breaks in header values become blanks; non-ASCII header
// text is encoded by GMime.
ComposedMail composeMail(const MailAccount &account, const MailMessage &message, const QDateTime &date);

// Sends one HTML e-mail from the account of the caller's choice. True only when
// the server accepted it; the whole outcome (the reason of a failure, an
// answer that never came, addresses left out) in *outcome.
bool EnviarEmail(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                 const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                 const QStringList &ACorpo, MailResult *outcome = nullptr);

// The same through the consultancy's account of the settings (Mail/XrbnServer,
// Mail/XrbnPassword), under the name "XRBN Consultoria", from mailresp (one of
// its mailboxes, chosen by the caller).
bool EnviarEmail_xrbn(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                      const QString &mailresp, const QStringList &ACorpo, MailResult *outcome = nullptr);

// The subject of a text-message notice: the two phone numbers of a company's
// administrators, each after "+55", separated by a comma ("+55" alone where a
// number is empty).
QString textMessageSubject(const QString &celAdm1, const QString &celAdm2);

// Sends a text-message notice: an e-mail to the gateway address of the settings
// (Sms/Gateway) whose subject names the phones and whose one body line is text
// without accents, from the account given (that of the request it announces).
bool sendTextMessageNotice(const QString &celAdm1, const QString &celAdm2, const QString &text,
                           const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                           MailResult *outcome = nullptr);

// What a single send shows when it failed: "Erro ao tentar enviar: " and the reason.
QString mailFailureText(const QString &reason);
// What a send that went says of the addresses it left out; empty when none.
QString skippedAddressesText(const QStringList &skipped);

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
