#pragma once
// Self-update. The firm's web site keeps a control file at
// "/administracao/zubernacolo/zub.INF" that names the newest version of the
// program, the address of its package (the new program file) and the package's
// Ed25519 signature:
//
//     [zubernacolo]
//     Version=20.12.18.1
//     Package=zubernacolo-20.12.18.1        (absolute, or relative to the control file)
//     Signature=<base64 of the 64-byte signature>
//
// The signature covers the text "zubernacolo <Version>\n" followed by the package's
// bytes, so a package cannot be passed off under another version number. It is
// checked against the public key of the settings before anything is written; a
// missing key or a signature that does not verify refuses the update with a
// message. The check does nothing when no web address is set, while a long run
// is in progress and while a check of its own is still downloading.
//
// The package downloads while the window stays usable, with its progress shown
// through the prompts and a button to cancel it; a cancelled download installs
// nothing, says so once, and that version is not fetched again in this run.
#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

#include "core/kit/longrun.h"

namespace zub {

constexpr const char *kUpdateControlPath = "/administracao/zubernacolo/zub.INF";

struct UpdateControl {
    QString version;
    QString package;      // as written in the file
    QByteArray signature; // raw, 64 bytes
};

// Reads a control file; nullopt when a key is missing or a value is malformed.
std::optional<UpdateControl> parseUpdateControl(const QByteArray &text);
// Compares two version texts of up to four dot-separated numbers (missing parts
// count as 0): negative, zero or positive. Texts that are not versions compare
// as older than any version.
int compareVersions(const QString &a, const QString &b);
// The bytes the signature covers.
QByteArray updateSignedMessage(const QString &version, const QByteArray &package);
// Ed25519 check of a signature against a raw 32-byte public key.
bool verifyUpdateSignature(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

class Updater : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        NotChecked,  // no web address, a long run or another check in progress
        NoControl,   // control file missing, unreachable or malformed
        UpToDate,
        Installed,
        Refused,     // no valid key, or the signature does not verify
        Cancelled,   // the user stopped the download (or the program closed meanwhile)
        Failed,      // download or installation failed
    };

    explicit Updater(QObject *parent = nullptr);

    // The file that an update replaces: the program file unless set.
    void setInstallTarget(const QString &path) { m_target = path; }
    QString installTarget() const;

    // The yes/no question: the control file's entry when it names a version newer
    // than this program (and newer than one installed during this run).
    std::optional<UpdateControl> newerVersion();
    // Downloads (keeping the window responsive), verifies and installs the
    // package of a newer version, and says what it did.
    Outcome perform(const UpdateControl &control);
    // Both, as the main window runs them at show and on every timer tick.
    Outcome check();

    // Number of times the control file was asked for (for the main window's tests).
    int checks() const { return m_checks; }

private:
    QString controlUrl() const;
    void reportOnce(const QString &key, const QString &text);

    QString m_target;
    QString m_installedVersion;
    QSet<QString> m_refused;  // version + signature pairs already refused
    QSet<QString> m_cancelled; // versions whose download the user cancelled
    QSet<QString> m_reported; // failures already shown in this run
    int m_checks = 0;
    bool m_busy = false; // a check is under way (its download lets events run)
    Outcome m_lastAnswer = Outcome::NoControl;
};

} // namespace zub
