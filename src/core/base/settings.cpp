/*
 * Reads the program's INI settings with QSettings. defaultPath picks the file, load fills an
 * AppSettings with a default for every missing key, and settings() hands out one shared
 * AppSettings. While useSettingsFile has named a file, that shared object is reloaded from it on
 * every call; otherwise it keeps its default-constructed values.
 */
#include "core/base/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace zub {

QString AppSettings::defaultPath()
{
    // A non-empty ZUB_CONFIG overrides the user's configuration folder; it is read in the local
    // 8-bit encoding.
    const QByteArray env = qgetenv("ZUB_CONFIG");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("zubernacolo/zubernacolo.ini");
}

AppSettings AppSettings::load(const QString &path)
{
    // A missing or unreadable file simply yields every default below. "Group/Key" names reach the
    // same keys that beginGroup does.
    QSettings ini(path, QSettings::IniFormat);
    AppSettings s;
    ini.beginGroup("LoginDatabase");
    s.loginDb.host = ini.value("Host", "127.0.0.1").toString();
    s.loginDb.port = ini.value("Port", 3306).toInt();
    s.loginDb.database = ini.value("Database", "zelpa").toString();
    s.loginDb.user = ini.value("User", "zelpa").toString();
    s.loginDb.password = ini.value("Password").toString();
    ini.endGroup();
    s.workFolder = ini.value("Files/WorkFolder").toString();
    s.webAddress = ini.value("Web/Address").toString();
    s.updatePublicKey = ini.value("Web/UpdatePublicKey").toString();
    s.xrbnServer = ini.value("Mail/XrbnServer").toString();
    s.xrbnPassword = ini.value("Mail/XrbnPassword").toString();
    s.xrbnMailbox1 = ini.value("Mail/XrbnMailbox1").toString();
    s.xrbnMailbox2 = ini.value("Mail/XrbnMailbox2").toString();
    s.mailPort = ini.value("Mail/Port", 465).toInt();
    s.mailCaFile = ini.value("Mail/CaFile").toString();
    s.smsGateway = ini.value("Sms/Gateway").toString();
    s.initialPassword = ini.value("Users/InitialPassword", "583627").toString();
    return s;
}

QString AppSettings::workPath() const
{
    // cleanPath drops redundant separators and "." or ".." parts, e.g. "/work//zub/" gives
    // "/work/zub".
    if (!workFolder.isEmpty())
        return QDir::cleanPath(workFolder);
#ifdef Q_OS_WIN
    return QStringLiteral("C:/zubernacolo");
#else
    return QDir::home().filePath("zubernacolo");
#endif
}

namespace {
QString &settingsFile()
{
    static QString path;
    return path;
}
} // namespace

// An empty path stops the reloading; the shared settings then keep the values last read.
void useSettingsFile(const QString &path) { settingsFile() = path; }

AppSettings &settings()
{
    // While a file is set, each call overwrites s, so a change a caller makes through the returned
    // reference lasts only until the next call.
    static AppSettings s;
    // A fresh QSettings each time: it reads the file again whenever its size
    // or time of change differ from the last read, so an edit made while the
    // program runs is seen.
    if (!settingsFile().isEmpty())
        s = AppSettings::load(settingsFile());
    return s;
}

} // namespace zub
