#include "core/shell/mail.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <curl/curl.h>
// GLib names a member "signals", which Qt keeps as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#include <memory>
#include <mutex>

#include "core/base/clock.h"
#include "core/base/helpers.h"
#include "core/base/prompts.h"
#include "core/base/settings.h"
#include "core/shell/curltls.h"

namespace zub {

namespace {

// A connection that does not open in this time is given up; a server that keeps
// the client waiting for one of its replies, or a transfer that moves nothing,
// for a minute is taken for dead. The window is blocked while a mail goes out.
constexpr long kConnectTimeoutMs = 15000;
constexpr long kServerReplyTimeoutS = 60;
constexpr long kStallSeconds = 60;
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

// A header value on one line: every line break and other control character
// becomes a blank, so that no value can start a header of its own.
QString oneLine(const QString &value)
{
    QString s = value;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = u' ';
    }
    return s;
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

// Walks an address list (groups included): marks display names to be encoded
// as UTF-8 and collects the addresses for the envelope. False, with the
// offending address, when one cannot be sent to.
bool collectAddresses(InternetAddressList *list, QList<QByteArray> *out, QString *bad)
{
    const int n = internet_address_list_length(list);
    for (int i = 0; i < n; ++i) {
        InternetAddress *ia = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(ia)) {
            if (!collectAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(ia)), out, bad))
                return false;
            continue;
        }
        internet_address_set_charset(ia, "utf-8");
        const QByteArray addr = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(ia));
        if (!isEnvelopeAddress(addr)) {
            *bad = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia)));
            return false;
        }
        out->append(addr);
    }
    return true;
}

// Parses a comma-separated list of addresses into the message's list of that
// kind and adds them to the envelope. An empty text adds nothing.
bool addRecipients(GMimeMessage *msg, GMimeAddressType type, const QString &text, QList<QByteArray> *envelope,
                   QString *error)
{
    const QByteArray value = oneLine(text).trimmed().toUtf8();
    if (value.isEmpty())
        return true;
    GPtr<InternetAddressList> list(internet_address_list_parse(nullptr, value.constData()));
    QString bad = QString::fromUtf8(value);
    if (!list || internet_address_list_length(list.get()) == 0 || !collectAddresses(list.get(), envelope, &bad)) {
        *error = QStringLiteral("endereço de e-mail inválido: %1").arg(bad);
        return false;
    }
    internet_address_list_append(g_mime_message_get_addresses(msg, type), list.get());
    return true;
}

InternetAddress *mailbox(const QByteArray &name, const QByteArray &addr)
{
    InternetAddress *ia = internet_address_mailbox_new(name.isEmpty() ? nullptr : name.constData(), addr.constData());
    internet_address_set_charset(ia, "utf-8");
    return ia;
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
        *error = QStringLiteral("não foi possível ler o anexo %1: %2").arg(path, f.errorString());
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

struct Upload {
    const QByteArray *data;
    qsizetype pos = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *up = static_cast<Upload *>(user);
    const qsizetype n = qMin(qsizetype(size * count), up->data->size() - up->pos);
    memcpy(buffer, up->data->constData() + up->pos, size_t(n));
    up->pos += n;
    return size_t(n);
}

// Keeps the server's last refusal (a reply of class 4 or 5), to say why the
// send failed; the polite close that follows a refusal says nothing. Only what
// the server sends is looked at: the client's own lines carry the login.
int keepServerRefusal(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type == CURLINFO_HEADER_IN) {
        const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
        if (line.startsWith('4') || line.startsWith('5'))
            *static_cast<QByteArray *>(user) = line;
    }
    return 0;
}

// A host name or address as the URL can carry it and nothing more: letters,
// digits, dots and hyphens, or an IPv6 address in brackets.
bool isHostName(const QString &host)
{
    static const QRegularExpression re(QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    return re.match(host).hasMatch();
}

// What went wrong, in the user's words, with libcurl's own text and the
// server's refusal after it.
QString failureReason(CURLcode rc, const char *errbuf, const QByteArray &refusal, const QString &server, int port)
{
    QString lead;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        lead = QStringLiteral("o servidor de e-mail %1 não foi encontrado").arg(server);
        break;
    case CURLE_COULDNT_CONNECT:
        lead = QStringLiteral("não foi possível conectar ao servidor de e-mail %1 na porta %2").arg(server).arg(port);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        lead = QStringLiteral("o servidor de e-mail %1 não respondeu a tempo").arg(server);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        lead = QStringLiteral("o certificado do servidor de e-mail %1 não pôde ser verificado").arg(server);
        break;
    case CURLE_SSL_CONNECT_ERROR:
        lead = QStringLiteral("falhou a conexão segura (TLS) com o servidor de e-mail %1").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
        lead = QStringLiteral("o servidor de e-mail recusou o usuário ou a senha");
        break;
    default:
        lead = QStringLiteral("o servidor de e-mail não aceitou a mensagem");
        break;
    }
    QString detail = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc)).trimmed();
    if (!refusal.isEmpty())
        detail += QStringLiteral("; servidor: ") + oneLine(QString::fromUtf8(refusal.left(kReplyQuote)));
    return lead + QStringLiteral(" (") + detail + QStringLiteral(")");
}

MailResult failed(const QString &why) { return MailResult{false, why}; }

MailSender *g_sender = nullptr;

bool deliver(const MailAccount &account, const MailMessage &message, QString *reason)
{
    const MailResult r = mailSender().send(account, message);
    if (reason)
        *reason = r.sent ? QString() : r.error;
    return r.sent;
}

} // namespace

ComposedMail composeMail(const MailAccount &account, const MailMessage &message, const QDateTime &date)
{
    gmimeInit();
    ComposedMail out;
    const QByteArray from = oneLine(account.address).trimmed().toUtf8();
    if (!isEnvelopeAddress(from)) {
        out.error = QStringLiteral("endereço do remetente inválido: %1").arg(QString::fromUtf8(from));
        return out;
    }
    out.envelopeFrom = from;

    GPtr<GMimeMessage> msg(g_mime_message_new(TRUE));
    InternetAddressList *fromList = g_mime_message_get_from(msg.get());
    internet_address_list_add(fromList, GPtr<InternetAddress>(mailbox(oneLine(account.displayName).toUtf8(), from)).get());
    internet_address_list_add(g_mime_message_get_reply_to(msg.get()), GPtr<InternetAddress>(mailbox({}, from)).get());
    if (!addRecipients(msg.get(), GMIME_ADDRESS_TYPE_TO, message.recipients, &out.envelopeRecipients, &out.error) ||
        !addRecipients(msg.get(), GMIME_ADDRESS_TYPE_CC, message.copyList, &out.envelopeRecipients, &out.error))
        return out;
    if (out.envelopeRecipients.isEmpty()) {
        out.error = QStringLiteral("nenhum destinatário informado");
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
    if (!mail.error.isEmpty())
        return failed(mail.error);

    curlGlobalInit();
    CURL *curl = curl_easy_init();
    if (!curl)
        return failed(QStringLiteral("libcurl não iniciou"));
    const QByteArray url = QStringLiteral("smtps://%1:%2").arg(server).arg(port).toUtf8();
    const QByteArray user = mail.envelopeFrom, password = account.password.toUtf8();
    const QByteArray envelopeFrom = '<' + mail.envelopeFrom + '>';
    curl_slist *rcpt = nullptr;
    for (const QByteArray &to : mail.envelopeRecipients)
        rcpt = curl_slist_append(rcpt, ('<' + to + '>').constData());
    const QByteArray extraCas = extraCaCertificates();
    Upload upload{&mail.bytes};
    QByteArray refusal;
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Implicit TLS only: the login never travels in the clear.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    verifyTls(curl, extraCas);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, envelopeFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail.bytes.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kServerReplyTimeoutS);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, keepServerRefusal);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &refusal);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(rcpt);
    if (rc != CURLE_OK)
        return failed(failureReason(rc, errbuf, refusal, server, port));
    return MailResult{true, QString()};
}

MailSender &mailSender()
{
    static SmtpMailSender smtp;
    return g_sender ? *g_sender : smtp;
}

void setMailSender(MailSender *sender) { g_sender = sender; }

bool EnviarEmail(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                 const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                 const QStringList &ACorpo, QString *reason)
{
    return deliver(MailAccount{AHost, ARemet, Apass, ANome}, MailMessage{AAssunto, ADestino, ACC, AAnexo, ACorpo},
                   reason);
}

bool EnviarEmail_xrbn(const QString &AAssunto, const QString &ADestino, const QString &ACC, const QString &AAnexo,
                      const QString &mailresp, const QStringList &ACorpo, QString *reason)
{
    const AppSettings &s = settings();
    if (s.xrbnServer.trimmed().isEmpty() || s.xrbnPassword.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("a conta de e-mail da XRBN não está configurada (Mail/XrbnServer, Mail/XrbnPassword)");
        return false;
    }
    return EnviarEmail(AAssunto, ADestino, ACC, AAnexo, mailresp, s.xrbnServer, s.xrbnPassword, kXrbnDisplayName,
                       ACorpo, reason);
}

QString textMessageSubject(const QString &celAdm1, const QString &celAdm2)
{
    return QStringLiteral("+55") + celAdm1 + QStringLiteral(",+55") + celAdm2;
}

bool sendTextMessageNotice(const QString &celAdm1, const QString &celAdm2, const QString &text,
                           const QString &ARemet, const QString &AHost, const QString &Apass, const QString &ANome,
                           QString *reason)
{
    const QString gateway = settings().smsGateway.trimmed();
    if (gateway.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("o endereço do gateway de mensagens de texto não está configurado (Sms/Gateway)");
        return false;
    }
    return EnviarEmail(textMessageSubject(celAdm1, celAdm2), gateway, QString(), QString(), ARemet, AHost, Apass,
                       ANome, {RemoveAcentos(text)}, reason);
}

QString mailFailureText(const QString &reason) { return QStringLiteral("Erro ao tentar enviar: ") + reason; }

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
