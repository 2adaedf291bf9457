#include "core/shell/mail.h"

#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <curl/curl.h>
#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif
// GLib names a member "signals", which Qt keeps as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "core/base/clock.h"
#include "core/base/helpers.h"
#include "core/base/prompts.h"
#include "core/base/settings.h"
#include "core/kit/longrun.h"
#include "core/shell/curltls.h"

namespace zub {

namespace {

// How much of a server's reply is quoted to the user, at most.
constexpr qsizetype kReplyQuote = 200;

const QString kXrbnDisplayName = QStringLiteral("XRBN Consultoria");

struct GObjectUnref {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <class T> using GPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GString = std::unique_ptr<char, GFree>;

void gmimeInit()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// A control character (a line break among them), of ASCII or beyond it, or a
// line or paragraph separator.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

// A header value on one line: every line break and other control character
// becomes a blank, so that no value can start a header of its own.
QString oneLine(const QString &value)
{
    QString s = value;
    for (QChar &c : s)
        if (isControl(c))
            c = u' ';
    return s;
}

// A reason in the user's words, with the library's own text after it as a detail.
QString withDetail(const QString &reason, const QString &detail)
{
    const QString d = oneLine(detail).trimmed();
    return d.isEmpty() ? reason : reason + QStringLiteral(" (detalhe técnico: ") + d + u')';
}

// An address the SMTP envelope can carry as it stands: printable ASCII with no
// blank and no angle bracket, a local part and a domain.
bool isEnvelopeAddress(const QByteArray &addr)
{
    const qsizetype at = addr.lastIndexOf('@');
    if (at <= 0 || at == addr.size() - 1)
        return false;
    for (const char c : addr)
        if (c <= 0x20 || c >= 0x7f || c == '<' || c == '>')
            return false;
    return true;
}

InternetAddress *mailbox(const QByteArray &name, const QByteArray &addr)
{
    InternetAddress *ia = internet_address_mailbox_new(name.isEmpty() ? nullptr : name.constData(), addr.constData());
    internet_address_set_charset(ia, "utf-8");
    return ia;
}

// Adds the entries of a recipient list that are e-mail addresses to the
// message's list of that kind and to the envelope; the others are left out and
// named. Each mailbox is made from the checked address itself, so nothing the
// user typed is parsed again (or cut) on the way.
void addRecipients(GMimeMessage *msg, GMimeAddressType type, const QString &text, ComposedMail *out)
{
    const CheckedRecipients checked = checkRecipients(text);
    out->skipped << checked.bad;
    InternetAddressList *list = g_mime_message_get_addresses(msg, type);
    for (const MailRecipient &r : checked.good) {
        GPtr<InternetAddress> ia(mailbox(oneLine(r.name).trimmed().toUtf8(), r.address.toUtf8()));
        // A domain in other letters travels in its ASCII form.
        const QByteArray envelope = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(ia.get()));
        if (!isEnvelopeAddress(envelope)) {
            out->skipped << r.address;
            continue;
        }
        internet_address_list_add(list, ia.get());
        out->envelopeRecipients.append(envelope);
    }
}

// Content of a part, copied from bytes.
void setContent(GMimePart *part, const QByteArray &bytes, GMimeContentEncoding encoding)
{
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    GPtr<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, wrapper.get());
    g_mime_part_set_content_encoding(part, encoding);
}

// The HTML body: the lines joined, each ended by CR LF, in UTF-8, in the
// transfer encoding that keeps it 7-bit (long lines and accents survive any server).
GMimeObject *htmlPart(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    GMimeTextPart *part = g_mime_text_part_new_with_subtype("html");
    g_mime_text_part_set_charset(part, "utf-8");
    setContent(GMIME_PART(part), text, GMIME_CONTENT_ENCODING_DEFAULT);
    g_mime_part_set_content_encoding(GMIME_PART(part),
                                     g_mime_part_get_best_content_encoding(GMIME_PART(part),
                                                                           GMIME_ENCODING_CONSTRAINT_7BIT));
    return GMIME_OBJECT(part);
}

// The file as an attachment part under its own name, or null with the reason.
GMimeObject *attachmentPart(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = withDetail(QStringLiteral("não foi possível ler o anexo %1").arg(oneLine(path)), f.errorString());
        return nullptr;
    }
    const QByteArray data = f.readAll();
    const QString type = QMimeDatabase().mimeTypeForFileNameAndData(path, data).name();
    const QByteArray media = type.section('/', 0, 0).toLatin1(), subtype = type.section('/', 1).toLatin1();
    GMimePart *part = g_mime_part_new_with_type(media.constData(), subtype.constData());
    g_mime_object_set_disposition(GMIME_OBJECT(part), GMIME_DISPOSITION_ATTACHMENT);
    g_mime_part_set_filename(part, oneLine(QFileInfo(path).fileName()).toUtf8().constData());
    // The name goes encoded in UTF-8, as everything else of the message.
    const auto utf8Param = [](GMimeParamList *params, const char *name) {
        if (GMimeParam *param = g_mime_param_list_get_parameter(params, name))
            g_mime_param_set_charset(param, "utf-8");
    };
    utf8Param(g_mime_content_disposition_get_parameters(g_mime_object_get_content_disposition(GMIME_OBJECT(part))),
              "filename");
    utf8Param(g_mime_content_type_get_parameters(g_mime_object_get_content_type(GMIME_OBJECT(part))), "name");
    setContent(part, data, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

GMimeFormatOptions *wireFormat()
{
    // SMTP carries lines ended by CR LF.
    static GMimeFormatOptions *options = [] {
        GMimeFormatOptions *o = g_mime_format_options_new();
        g_mime_format_options_set_newline_format(o, GMIME_NEWLINE_FORMAT_DOS);
        return o;
    }();
    return options;
}

// --- sending -----------------------------------------------------------------

// Everything a transfer needs, gathered on the window's thread, so that the
// worker thread reads nothing shared.
struct SmtpJob {
    QString server;
    int port = 0;
    QByteArray url, user, password, envelopeFrom;
    QList<QByteArray> recipients; // "<address>"
    QByteArray bytes;
    QByteArray extraCas;
    long limitMs = kMailSendLimitMs;
};

// What the worker learns of the SMTP dialogue, to tell a refusal, a message
// that never reached the server and one whose fate is unknown apart.
struct Dialogue {
    QByteArray refusal;           // the server's last reply of class 4 or 5
    bool dataGoAhead = false;     // the server answered DATA with 354
    bool bodyHandedOver = false;  // the whole message went to the connection
    bool answerAfterBody = false; // the server replied after it
};

struct Upload {
    const QByteArray *data;
    Dialogue *dialogue;
    qsizetype pos = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *up = static_cast<Upload *>(user);
    const qsizetype n = qMin(qsizetype(size * count), up->data->size() - up->pos);
    memcpy(buffer, up->data->constData() + up->pos, size_t(n));
    up->pos += n;
    // libcurl reads no further than the size it was given.
    if (up->pos == up->data->size())
        up->dialogue->bodyHandedOver = true;
    return size_t(n);
}

// Follows the server's replies: the last refusal (to say why the send failed;
// the polite close that follows a refusal says nothing), the go-ahead for the
// message and any reply after it. Only what the server sends is looked at: the
// client's own lines carry the login.
int followServer(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *d = static_cast<Dialogue *>(user);
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (d->bodyHandedOver)
        d->answerAfterBody = true;
    else if (line.startsWith("354"))
        d->dataGoAhead = true;
    if (line.startsWith('4') || line.startsWith('5'))
        d->refusal = line;
    return 0;
}

void cutConnection(curl_socket_t sock)
{
#ifdef Q_OS_WIN
    ::shutdown(sock, SD_BOTH);
#else
    ::shutdown(sock, SHUT_RDWR);
#endif
}

// Why a transfer is abandoned before its end.
enum class StopReason { None, Quitting, Cancelled, OutOfTime };

// What the window's thread may do to a transfer under way: stop it, and cut
// its connection so that a wait for the server ends at once (libcurl by itself
// notices the stop only at its next progress call, up to a second later). The
// transfer's sockets are known from their opening to their closing, so only a
// socket of this transfer is ever cut.
class TransferStop {
public:
    void request(StopReason why)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_reason.load() == StopReason::None)
            m_reason = why;
        for (const curl_socket_t sock : m_sockets)
            cutConnection(sock);
    }
    StopReason reason() const { return m_reason.load(); }
    bool requested() const { return reason() != StopReason::None; }

    // libcurl's callbacks for opening and closing the transfer's sockets.
    static curl_socket_t open(void *user, curlsocktype, curl_sockaddr *addr)
    {
        auto *t = static_cast<TransferStop *>(user);
        const std::lock_guard<std::mutex> hold(t->m_lock);
        if (t->requested())
            return CURL_SOCKET_BAD;
        int type = addr->socktype;
#ifdef SOCK_CLOEXEC
        type |= SOCK_CLOEXEC;
#endif
        const curl_socket_t sock = ::socket(addr->family, type, addr->protocol);
        if (sock != CURL_SOCKET_BAD)
            t->m_sockets.append(sock);
        return sock;
    }
    static int close(void *user, curl_socket_t sock)
    {
        auto *t = static_cast<TransferStop *>(user);
        const std::lock_guard<std::mutex> hold(t->m_lock);
        t->m_sockets.removeOne(sock);
#ifdef Q_OS_WIN
        return ::closesocket(sock);
#else
        return ::close(sock);
#endif
    }

private:
    std::atomic<StopReason> m_reason{StopReason::None};
    std::mutex m_lock;
    QList<curl_socket_t> m_sockets;
};

// Ends a transfer that was stopped (the program quits, "Cancelar", its time is
// up) also where it has no connection to cut yet; libcurl asks here at least
// once a second.
int stopWhenAsked(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const TransferStop *>(user)->requested() ? 1 : 0;
}

// A host name or address as the URL can carry it and nothing more: letters,
// digits, dots and hyphens, or an IPv6 address in brackets.
bool isHostName(const QString &host)
{
    static const QRegularExpression re(QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    return re.match(host).hasMatch();
}

// What went wrong, in the user's words; the server's refusal and libcurl's
// own text follow only as details.
QString failureReason(CURLcode rc, const char *errbuf, const QByteArray &refusal, const SmtpJob &job)
{
    const QString &server = job.server;
    QString lead;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        lead = QStringLiteral("o servidor de e-mail %1 não foi encontrado").arg(server);
        break;
    case CURLE_COULDNT_CONNECT:
        lead = QStringLiteral("não foi possível conectar ao servidor de e-mail %1 na porta %2")
                   .arg(server)
                   .arg(job.port);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        lead = QStringLiteral("o servidor de e-mail %1 não respondeu em %2 s").arg(server).arg(job.limitMs / 1000.0);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        lead = QStringLiteral("o certificado do servidor de e-mail %1 não pôde ser verificado").arg(server);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        lead = QStringLiteral("falhou a conexão segura (TLS) com o servidor de e-mail %1").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
        lead = QStringLiteral("o servidor de e-mail recusou o usuário ou a senha");
        break;
    case CURLE_WEIRD_SERVER_REPLY:
        lead = QStringLiteral("o servidor de e-mail %1 deu uma resposta que não é de e-mail").arg(server);
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        lead = refusal.isEmpty()
                   ? QStringLiteral("a conexão com o servidor de e-mail %1 caiu durante o envio").arg(server)
                   : QStringLiteral("o servidor de e-mail %1 não aceitou a mensagem").arg(server);
        break;
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        lead = QStringLiteral("o programa não conseguiu iniciar o envio do e-mail");
        break;
    default:
        lead = QStringLiteral("o servidor de e-mail %1 não aceitou a mensagem").arg(server);
        break;
    }
    if (!refusal.isEmpty())
        lead += QStringLiteral(" (resposta do servidor: ") + oneLine(QString::fromUtf8(refusal.left(kReplyQuote))) +
                u')';
    // A time-out says all there is to say.
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return lead;
    return withDetail(lead, QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc)));
}

MailResult failed(const QString &why)
{
    MailResult r;
    r.error = why;
    return r;
}

MailResult interrupted()
{
    MailResult r = failed(QStringLiteral("envio interrompido: o programa está sendo fechado"));
    r.interrupted = true;
    return r;
}

MailResult cancelled()
{
    MailResult r = failed(QStringLiteral("envio cancelado"));
    r.cancelled = true;
    return r;
}

// One SMTP transfer, on the worker thread: it touches only the job, its own
// locals and the stop.
MailResult transfer(const SmtpJob &job, TransferStop &stop)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return failed(QStringLiteral("o programa não conseguiu iniciar o envio do e-mail"));
    curl_slist *rcpt = nullptr;
    for (const QByteArray &to : job.recipients)
        rcpt = curl_slist_append(rcpt, to.constData());
    Dialogue dialogue;
    Upload upload{&job.bytes, &dialogue};
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, job.url.constData());
    // Implicit TLS only: the login never travels in the clear.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    verifyTls(curl, job.extraCas);
    curl_easy_setopt(curl, CURLOPT_USERNAME, job.user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, job.password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, job.envelopeFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.bytes.size()));
    // The whole send, from the connection to the server's last answer, within
    // the limit, whatever part of it the server holds up.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.limitMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.limitMs);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, qMax(1L, (job.limitMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &TransferStop::open);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &stop);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &TransferStop::close);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &stop);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, followServer);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK && stop.reason() == StopReason::OutOfTime)
        rc = CURLE_OPERATION_TIMEDOUT;
    if (rc != CURLE_OK) {
        // The connection to a server that did not answer is cut, not closed
        // politely: its "QUIT" would wait for that server all over again.
        curl_socket_t sock = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &sock) == CURLE_OK && sock != CURL_SOCKET_BAD)
            cutConnection(sock);
    } else {
        // The message is accepted; the goodbye is not worth a long wait.
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(rcpt);
    if (rc == CURLE_OK) {
        MailResult r;
        r.sent = true;
        return r;
    }
    // A stopped transfer ends in whatever error the cut connection gave.
    MailResult r = stop.reason() == StopReason::Quitting    ? interrupted()
                   : stop.reason() == StopReason::Cancelled ? cancelled()
                                                             : failed(failureReason(rc, errbuf, dialogue.refusal, job));
    // The message went whole and the server said nothing after it: it may
    // have taken it.
    if (dialogue.dataGoAhead && dialogue.bodyHandedOver && !dialogue.answerAfterBody) {
        r.uncertain = true;
        r.error = QStringLiteral("não se sabe se o servidor aceitou a mensagem: ") + r.error;
    }
    return r;
}

// Runs the transfer on a thread of its own while this thread's event loop goes
// on: the window paints and answers (the caller holds its screen still), and
// the answer comes back here. The loop ends early only when the application
// quits (once it has, a new loop ends at once): the transfer is then abandoned
// at once, and the caller's loop of sends stops on the interrupted result. A
// click on "Cancelar" of the run abandons it at once too; a run cancelled
// already sends nothing more.
MailResult sendOffThread(const SmtpJob &job)
{
    if (longRunCancelled())
        return cancelled();
    curlGlobalInit();
    TransferStop stop;
    const LongRunCancelWatch watch([&stop] { stop.request(StopReason::Cancelled); });
    MailResult result;
    bool finished = false;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = transfer(job, stop); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The limit: libcurl's own time-out does not cover the wait for the
    // server's answer to the message (it bounds that only by the reply
    // time-out counted from the end of the message), so the transfer is cut
    // from here the moment its time is up.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, [&stop] { stop.request(StopReason::OutOfTime); });
    limit.start(int(job.limitMs));
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    worker->start();
    loop.exec();
    QGuiApplication::restoreOverrideCursor();
    if (!finished)
        stop.request(StopReason::Quitting);
    worker->wait();
    return result;
}

MailSender *g_sender = nullptr;

bool deliver(const MailAccount &account, const MailMessage &message, MailResult *outcome)
{
    const MailResult r = mailSender().send(account, message);
    if (outcome)
        *outcome = r;
    return r.sent;
}

} // namespace

namespace {

bool isLocalPart(QStringView s)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7f || QStringView(u"()<>[]:;@\\,\"").contains(c))
            return false;
    }
    return true;
}

bool isDomain(QStringView s)
{
    if (s.size() > 253)
        return false;
    const QList<QStringView> labels = s.split(u'.');
    if (labels.size() < 2)
        return false;
    for (const QStringView label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label)
            if (!(c.isLetterOrNumber() || c == u'-'))
                return false;
    }
    return true;
}

// One entry of a list: "Name <address>", "\"Name\" <address>" or a bare address.
std::optional<MailRecipient> recipient(const QString &entry)
{
    const qsizetype open = entry.indexOf(u'<');
    if (open < 0) {
        if (!isMailAddress(entry))
            return std::nullopt;
        return MailRecipient{QString(), entry};
    }
    if (!entry.endsWith(u'>') || entry.indexOf(u'<', open + 1) >= 0 || entry.indexOf(u'>') != entry.size() - 1)
        return std::nullopt;
    QString name = entry.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    const QString address = entry.mid(open + 1, entry.size() - open - 2).trimmed();
    if (!isMailAddress(address))
        return std::nullopt;
    return MailRecipient{name, address};
}

} // namespace

bool isMailAddress(const QString &address)
{
    if (address.count(u'@') != 1)
        return false;
    const qsizetype at = address.indexOf(u'@');
    return isLocalPart(QStringView(address).left(at)) && isDomain(QStringView(address).mid(at + 1));
}

CheckedRecipients checkRecipients(const QString &list)
{
    // Commas inside a quoted display name do not part entries.
    QStringList entries;
    QString current;
    bool quoted = false;
    for (const QChar c : list) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            entries << current;
            current.clear();
        } else {
            current += c;
        }
    }
    entries << current;
    CheckedRecipients out;
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        // A line break in a name is no part of an address a user meant.
        const bool control = std::any_of(entry.begin(), entry.end(), isControl);
        if (const std::optional<MailRecipient> r = control ? std::nullopt : recipient(entry))
            out.good << *r;
        else
            out.bad << oneLine(entry);
    }
    return out;
}

QString recipientsSentTo(const QString &list, const MailResult &sent)
{
    if (sent.skipped.isEmpty())
        return list;
    QStringList out;
    for (const MailRecipient &r : checkRecipients(list).good)
        out << (r.name.isEmpty() ? r.address : r.name + QStringLiteral(" <") + r.address + u'>');
    return out.join(QStringLiteral(", "));
}

ComposedMail composeMail(const MailAccount &account, const MailMessage &message, const QDateTime &date)
{
    gmimeInit();
    ComposedMail out;
    const QString sender = account.address.trimmed();
    const QByteArray from = sender.toUtf8();
    if (!isMailAddress(sender) || !isEnvelopeAddress(from)) {
        out.error = QStringLiteral("endereço do remetente inválido: %1").arg(oneLine(sender));
        return out;
    }
    out.envelopeFrom = from;

    GPtr<GMimeMessage> msg(g_mime_message_new(TRUE));
    InternetAddressList *fromList = g_mime_message_get_from(msg.get());
    internet_address_list_add(fromList, GPtr<InternetAddress>(mailbox(oneLine(account.displayName).toUtf8(), from)).get());
    internet_address_list_add(g_mime_message_get_reply_to(msg.get()), GPtr<InternetAddress>(mailbox({}, from)).get());
    addRecipients(msg.get(), GMIME_ADDRESS_TYPE_TO, message.recipients, &out);
    addRecipients(msg.get(), GMIME_ADDRESS_TYPE_CC, message.copyList, &out);
    if (out.envelopeRecipients.isEmpty()) {
        out.error = out.skipped.isEmpty()
                        ? QStringLiteral("nenhum destinatário informado")
                        : QStringLiteral("endereço de e-mail inválido: %1").arg(out.skipped.join(QStringLiteral(", ")));
        return out;
    }
    g_mime_message_set_subject(msg.get(), oneLine(message.subject).toUtf8().constData(), "utf-8");

    // The read receipt goes to the From entry; given in its encoded form, GMime
    // keeps the UTF-8 of the display name.
    const GString receipt(internet_address_list_to_string(fromList, wireFormat(), TRUE));
    g_mime_object_set_header(GMIME_OBJECT(msg.get()), "Disposition-Notification-To", receipt.get(), "utf-8");
    g_mime_object_set_header(GMIME_OBJECT(msg.get()), "X-Priority", "1", nullptr);
    g_mime_object_set_header(GMIME_OBJECT(msg.get()), "Importance", "high", nullptr);

    GDateTime *when = g_date_time_new_from_unix_local(date.toSecsSinceEpoch());
    g_mime_message_set_date(msg.get(), when);
    g_date_time_unref(when);
    const GString id(g_mime_utils_generate_message_id(from.mid(from.lastIndexOf('@') + 1).constData()));
    g_mime_message_set_message_id(msg.get(), id.get());

    GPtr<GMimeObject> body(htmlPart(message.bodyLines));
    const QFileInfo attachment(message.attachment);
    if (!message.attachment.isEmpty() && attachment.isFile()) {
        GPtr<GMimeObject> file(attachmentPart(message.attachment, &out.error));
        if (!file)
            return out;
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), body.get());
        g_mime_multipart_add(mixed.get(), file.get());
        g_mime_message_set_mime_part(msg.get(), GMIME_OBJECT(mixed.get()));
    } else {
        g_mime_message_set_mime_part(msg.get(), body.get());
    }

    GPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(msg.get()), wireFormat(), stream.get());
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    out.bytes = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    return out;
}

MailResult SmtpMailSender::send(const MailAccount &account, const MailMessage &message)
{
    const QString server = account.server.trimmed();
    if (server.isEmpty())
        return failed(QStringLiteral("o servidor de e-mail da conta %1 não está informado").arg(account.address));
    if (!isHostName(server))
        return failed(QStringLiteral("nome de servidor de e-mail inválido: %1").arg(oneLine(server)));
    const int port = settings().mailPort;
    if (port < 1 || port > 65535)
        return failed(QStringLiteral("porta de e-mail inválida nas configurações (Mail/Port): %1").arg(port));

    const ComposedMail mail = composeMail(account, message, clock().now());
    if (!mail.error.isEmpty()) {
        MailResult r = failed(mail.error);
        r.skipped = mail.skipped;
        return r;
    }
    SmtpJob job;
    job.server = server;
    job.port = port;
    job.url = QStringLiteral("smtps://%1:%2").arg(server).arg(port).toUtf8();
    job.user = mail.envelopeFrom;
    job.password = account.password.toUtf8();
    job.envelopeFrom = '<' + mail.envelopeFrom + '>';
    for (const QByteArray &to : mail.envelopeRecipients)
        job.recipients << '<' + to + '>';
    job.bytes = mail.bytes;
    job.extraCas = extraCaCertificates();
    job.limitMs = m_limitMs;
    MailResult r = sendOffThread(job);
    r.skipped = mail.skipped;
    return r;
}

MailSender &mailSender()
{
    static SmtpMailSender smtp;
    return g_sender ? *g_sender : smtp;
}

void setMailSender(MailSender *sender) { g_sender = sender; }

bool EnviarEmail(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                 const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                 const QStringList &ACorpo, MailResult *outcome)
{
    return deliver(MailAccount{AHost, ARemet, Apass, ANome}, MailMessage{AAssunto, ADestino, ACC, AAnexo, ACorpo},
                   outcome);
}

bool EnviarEmail_xrbn(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                      const QString &mailresp, const QStringList &ACorpo, MailResult *outcome)
{
    // Read now: a change to the settings file counts at the next send.
    const AppSettings s = settings();
    if (s.xrbnServer.trimmed().isEmpty() || s.xrbnPassword.isEmpty()) {
        if (outcome)
            *outcome = failed(
                QStringLiteral("a conta de e-mail da XRBN não está configurada (Mail/XrbnServer, Mail/XrbnPassword)"));
        return false;
    }
    return EnviarEmail(AAssunto, ADestino, ACC, AAnexo, mailresp, s.xrbnServer, s.xrbnPassword, kXrbnDisplayName,
                       ACorpo, outcome);
}

QString textMessageSubject(const QString &celAdm1, const QString &celAdm2)
{
    return QStringLiteral("+55") + celAdm1 + QStringLiteral(",+55") + celAdm2;
}

bool sendTextMessageNotice(const QString &celAdm1, const QString &celAdm2, const QString &text,
                           const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                           MailResult *outcome)
{
    const QString gateway = settings().smsGateway.trimmed();
    if (gateway.isEmpty()) {
        if (outcome)
            *outcome =
                failed(QStringLiteral("o endereço do gateway de mensagens de texto não está configurado (Sms/Gateway)"));
        return false;
    }
    return EnviarEmail(textMessageSubject(celAdm1, celAdm2), gateway, QString(), QString(), ARemet, AHost, Apass,
                       ANome, {RemoveAcentos(text)}, outcome);
}

QString mailFailureText(const QString &reason) { return QStringLiteral("Erro ao tentar enviar: ") + reason; }

QString skippedAddressesText(const QStringList &skipped)
{
    if (skipped.isEmpty())
        return {};
    return QStringLiteral("endereço(s) de e-mail inválido(s), não usado(s): ") + skipped.join(QStringLiteral(", "));
}

void MailFailures::add(const QString &who, const QString &reason) { m_lines << who + QStringLiteral(": ") + reason; }

QString MailFailures::text() const
{
    return QStringLiteral("Erro ao tentar enviar:\n") + m_lines.join(u'\n');
}

void MailFailures::show() const
{
    if (!isEmpty())
        prompts().message(text());
}

} // namespace zub
