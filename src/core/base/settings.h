#pragma once
// The program's settings, read from one INI file: the login database, the work
// folder, the firm's web address and update key, the consultancy's mail account,
// the mail port, the text-message gateway and the initial password of new users.
#include <QString>

namespace zub {

struct DbSettings {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
};

struct AppSettings {
    DbSettings loginDb;
    QString workFolder;       // empty: ~/zubernacolo
    QString webAddress;       // the firm's web site, e.g. https://example.com.br
    QString updatePublicKey;  // Ed25519 public key of update packages, base64 (32 bytes)
    QString xrbnServer;       // mail server of the consultancy's statements
    QString xrbnPassword;
    QString xrbnMailbox1;
    QString xrbnMailbox2;
    int mailPort = 465;       // SMTP port of every mail account (implicit TLS)
    QString mailCaFile;       // extra CA certificates for TLS (optional)
    QString smsGateway;       // e-mail address of the text-message gateway
    QString initialPassword = QStringLiteral("583627");

    // The file named by ZUB_CONFIG, else zubernacolo/zubernacolo.ini in the user's config folder.
    static QString defaultPath();
    static AppSettings load(const QString &path = defaultPath());

    // The work folder with every path the program writes built under it.
    QString workPath() const;
};

// The settings in force. Once the program has named its settings file
// (useSettingsFile), every call reads that file anew, so a change written to it
// while the program runs (a mail server, the text-message gateway, the work
// folder) counts at the next use without reopening the program. With no file
// named (tests), the values set here are the ones in force. Call it on the
// window's thread only: work on another thread takes the values it needs with it.
AppSettings &settings();
// Names the settings file that settings() reads at every call; an empty path
// keeps the values in memory from then on.
void useSettingsFile(const QString &path);

} // namespace zub
