/*
 * Checks the web site's control file for a newer version of the program, then downloads, verifies
 * and installs its package. check() is the entry. It returns at once when a check is already busy,
 * no web address is set or a long run is going. Otherwise it calls newerVersion(), which leaves
 * its verdict in m_lastAnswer, and perform() only when a newer entry comes back. perform() keeps
 * sets for the whole run: refused version and signature pairs, cancelled versions and failure
 * messages already shown. Repeated timer ticks therefore neither fetch a refused or cancelled
 * version again nor repeat the same failure message. The package is checked with Ed25519 before
 * QSaveFile writes it over the install target.
 */
#include "core/shell/updater.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QUrl>
#include <QtDebug>
#include <memory>
#include <openssl/evp.h>

#include "core/base/appversion.h"
#include "core/shell/http.h"
#include "core/base/prompts.h"
#include "core/base/settings.h"

namespace zub {

namespace {


// The raw sizes of an Ed25519 signature and public key; any other length is rejected before
// OpenSSL is called.
constexpr int kSignatureSize = 64;
constexpr int kPublicKeySize = 32;

// Parts of a version text, or nullopt when it is not one.
std::optional<QList<int>> versionParts(const QString &text)
{
    // Only the whole text is trimmed. An empty text splits into one empty part, which then fails
    // the number check.
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.isEmpty() || parts.size() > 4)
        return std::nullopt;
    QList<int> out;
    for (const QString &p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        // The first-digit test rejects parts that toInt still accepts, such as "+1" or "-0" (which
        // reads as 0). An empty part, as in "20..1", fails toInt.
        if (!ok || n < 0 || n > 65535 || p.isEmpty() || !p.at(0).isDigit())
            return std::nullopt;
        out << n;
    }
    while (out.size() < 4)
        out << 0;
    return out;
}

// The line under the progress bar: how much of the package has arrived.
QString downloadText(const QString &version, qint64 received, qint64 total)
{
    // Brazilian locale, so sizes show a decimal comma. The units are 1024-based, with one decimal.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const auto size = [&](qint64 n) { return br.formattedDataSize(n, 1, QLocale::DataSizeTraditionalFormat); };
    // When the server gives no length (total 0 or less), only the bytes received so far are shown.
    return total > 0 ? QStringLiteral("Baixando a versão %1: %2 de %3").arg(version, size(received), size(total))
                     : QStringLiteral("Baixando a versão %1: %2").arg(version, size(received));
}

QString webAddress()
{
    QString web = settings().webAddress.trimmed();
    while (web.endsWith(u'/'))
        web.chop(1);
    return web;
}

} // namespace


std::optional<UpdateControl> parseUpdateControl(const QByteArray &text)
{
    UpdateControl c;
    bool inSection = false;
    QString signature;
    // Only keys inside a [zubernacolo] header are read; any other header ends that section. Header
    // and key names ignore case, and a key given twice keeps its last value.
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inSection = line.compare(QLatin1String("[zubernacolo]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(u'=');
        // Lines without '=', or with '=' as their first character (an empty key), are skipped.
        if (!inSection || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("version"))
            c.version = value;
        else if (key == QLatin1String("package"))
            c.package = value;
        else if (key == QLatin1String("signature"))
            signature = value;
    }
    if (!versionParts(c.version) || c.package.isEmpty())
        return std::nullopt;
    // Decoding aborts on any character that is not base64. A missing Signature line decodes to
    // zero bytes, so it fails the 64-byte test below.
    const auto decoded = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kSignatureSize)
        return std::nullopt;
    c.signature = decoded.decoded;
    return c;
}

int compareVersions(const QString &a, const QString &b)
{
    const auto pa = versionParts(a);
    const auto pb = versionParts(b);
    if (!pa || !pb)
        return int(bool(pa)) - int(bool(pb));
    for (int i = 0; i < 4; ++i)
        if ((*pa)[i] != (*pb)[i])
            return (*pa)[i] < (*pb)[i] ? -1 : 1;
    return 0;
}

QByteArray updateSignedMessage(const QString &version, const QByteArray &package)
{
    return "zubernacolo " + version.toUtf8() + "\n" + package;
}

bool verifyUpdateSignature(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    // A key or signature of the wrong length never reaches OpenSSL.
    if (publicKey.size() != kPublicKeySize || signature.size() != kSignatureSize)
        return false;
    // The deleters free the key and the context on every return path.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                    size_t(publicKey.size())),
        EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 takes no separate digest (null here) and is checked in one call. Only a return of
    // exactly 1 counts as a valid signature.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size())) == 1;
}

Updater::Updater(QObject *parent) : QObject(parent) { setObjectName("WebUpdate1"); }

QString Updater::installTarget() const
{
    // With no target set, the running program's own file is the one replaced.
    return m_target.isEmpty() ? QCoreApplication::applicationFilePath() : m_target;
}

QString Updater::controlUrl() const { return webAddress() + QLatin1String(kUpdateControlPath); }

void Updater::reportOnce(const QString &key, const QString &text)
{
    // The key joins the kind of failure with the version, so each failure is shown once per run.
    // Later ticks that hit it again stay silent.
    if (m_reported.contains(key))
        return;
    m_reported.insert(key);
    prompts().message(text);
}

std::optional<UpdateControl> Updater::newerVersion()
{
    // Counts every request, including ones that fail.
    ++m_checks;
    const HttpResponse r = httpGet(controlUrl());
    // Set before any early return, so check() can hand back NoControl for an unreachable or
    // malformed file and UpToDate once the file parses.
    m_lastAnswer = Outcome::NoControl;
    if (!r.ok) {
        qInfo() << "update: no control file:" << r.error;
        return std::nullopt;
    }
    const auto control = parseUpdateControl(r.body);
    if (!control) {
        qWarning() << "update: malformed control file at" << controlUrl();
        return std::nullopt;
    }
    m_lastAnswer = Outcome::UpToDate;
    // A version equal to or older than the running one (pegaversao) is not offered.
    if (compareVersions(control->version, pegaversao()) <= 0)
        return std::nullopt;
    // A version already installed in this run takes effect only after a restart. Without this
    // test, every tick would download it again.
    if (!m_installedVersion.isEmpty() && compareVersions(control->version, m_installedVersion) <= 0)
        return std::nullopt;
    return control;
}

Updater::Outcome Updater::perform(const UpdateControl &control)
{
    // A refusal is remembered for this exact version and signature pair. If the control file is
    // republished with a new signature for the same version, that entry is tried again.
    const QString refusalKey = control.version + u'|' + QString::fromLatin1(control.signature.toBase64());
    if (m_refused.contains(refusalKey))
        return Outcome::Refused;

    // The key is read from the settings on each attempt. However, a pair refused for a missing key
    // stays refused for the rest of the run.
    const auto key = QByteArray::fromBase64Encoding(settings().updatePublicKey.trimmed().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!key || key.decoded.size() != kPublicKeySize) {
        m_refused.insert(refusalKey);
        prompts().message(QStringLiteral("A atualização para a versão %1 foi recusada: falta a chave pública "
                                         "de atualização nas configurações.")
                              .arg(control.version));
        return Outcome::Refused;
    }

    const QUrl packageUrl = QUrl(controlUrl()).resolved(QUrl(control.package));
    if (packageUrl.scheme() != QLatin1String("http") && packageUrl.scheme() != QLatin1String("https")) {
        m_refused.insert(refusalKey);
        prompts().message(QStringLiteral("A atualização para a versão %1 foi recusada: endereço do pacote "
                                         "inválido.")
                              .arg(control.version));
        return Outcome::Refused;
    }
    if (m_cancelled.contains(control.version))
        return Outcome::Cancelled;
    // A program file takes longer than a page: the connection still has to open
    // within the usual timeout, and a transfer that stalls is abandoned.
    HttpOptions download;
    // The timeout is 300000 ms (five minutes), and the download is capped at 512 MiB.
    download.timeoutMs = 300000;
    download.maxBytes = qint64(512) * 1024 * 1024;
    download.stallSeconds = 5;
    bool userStopped = false;
    HttpResponse pkg;
    {
        // The block closes the progress display before any message below is shown.
        ProgressDisplay shown(QStringLiteral("Atualização do programa"), true);
        pkg = httpDownload(packageUrl.toString(), download, [&](qint64 received, qint64 total) {
            // Returning false from the callback stops the download. userStopped records whether
            // the display, not something else, asked for the stop.
            userStopped = !shown.at(downloadText(control.version, received, total), received, total);
            return !userStopped;
        });
    }
    if (pkg.cancelled) {
        // Closing the program stops the download too; that needs no message.
        if (userStopped) {
            m_cancelled.insert(control.version);
            prompts().message(QStringLiteral("A atualização para a versão %1 foi cancelada: nada foi instalado.")
                                  .arg(control.version));
        }
        return Outcome::Cancelled;
    }
    // No set records a download failure, so the next tick downloads again; only the message is not
    // repeated.
    if (!pkg.ok) {
        reportOnce("download|" + control.version,
                   QStringLiteral("Não foi possível baixar a versão %1 do programa: %2")
                       .arg(control.version, pkg.error));
        return Outcome::Failed;
    }

    // Verification comes before any write, so a package that fails it never touches the disk.
    if (!verifyUpdateSignature(updateSignedMessage(control.version, pkg.body), control.signature, key.decoded)) {
        m_refused.insert(refusalKey);
        prompts().message(QStringLiteral("A atualização para a versão %1 foi recusada: a assinatura do pacote "
                                         "não confere.")
                              .arg(control.version));
        return Outcome::Refused;
    }

    // The new file replaces the old one in one step: a failure leaves the old one.
    const QString target = installTarget();
    // An existing file keeps its permissions. A new file gets read, write and execute for the
    // owner and read and execute for the others (0755).
    const QFileDevice::Permissions oldPerms = QFileInfo::exists(target)
                                                  ? QFile::permissions(target)
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                        QFileDevice::ExeOther;
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and commit() replaces the target. A failed open, a
    // short write or a failed commit leaves the target as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(pkg.body) != pkg.body.size() || !out.commit()) {
        reportOnce("install|" + control.version,
                   QStringLiteral("Não foi possível instalar a versão %1 do programa: %2")
                       .arg(control.version, out.errorString()));
        return Outcome::Failed;
    }
    // Owner read and execute are added so the new file can be run even if the old one lacked them.
    QFile::setPermissions(target, oldPerms | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    // Makes newerVersion skip this version for the rest of the run.
    m_installedVersion = control.version;
    prompts().message(QStringLiteral("A versão %1 do programa foi instalada. Ela passa a valer na próxima vez "
                                     "que o programa for aberto.")
                          .arg(control.version));
    return Outcome::Installed;
}

Updater::Outcome Updater::check()
{
    // The download and the messages let events run, the timer's among them: a
    // tick meanwhile finds this check under way and leaves it alone.
    if (m_busy || webAddress().isEmpty() || longRunInProgress())
        return Outcome::NotChecked;
    // m_busy is reset on every return path, including an exception.
    const QScopedValueRollback<bool> busy(m_busy, true);
    const auto control = newerVersion();
    // Here m_lastAnswer is NoControl or UpToDate, as newerVersion left it.
    if (!control)
        return m_lastAnswer;
    return perform(*control);
}

} // namespace zub
