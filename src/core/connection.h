#pragma once
// A MySQL connection of the program: server, port, database, user and password,
// connected on first use. Every connection sets the session the program relies
// on (utf8mb4, strict mode without ONLY_FULL_GROUP_BY, found rows counted) and
// has connect and read timeouts, so a dead server cannot hang the window. The
// driver's own automatic reconnect stays off: a lost connection is reopened only
// by the reconnect-and-repeat rule of the data module.
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include "core/settings.h"

namespace zub {

class DbConnection : public QObject {
    Q_OBJECT
public:
    DbConnection(const QString &name, QObject *parent = nullptr);
    ~DbConnection() override;

    QString name() const { return m_name; }

    // The server may be written "host:port"; the port then overrides setPort.
    void setServer(const QString &server);
    void setPort(int port) { m_settings.port = port; }
    void setDatabase(const QString &db) { m_settings.database = db; }
    void setUser(const QString &user) { m_settings.user = user; }
    void setPassword(const QString &password) { m_settings.password = password; }
    void setSettings(const DbSettings &s) { m_settings = s; }
    const DbSettings &settings() const { return m_settings; }

    bool isConnected() const;
    // Connects with the current settings; throws DbError when the server refuses.
    void connect();
    void disconnect();
    // Closes and opens again (used after a failed statement).
    void reconnect();

    // The connection, connected first when needed.
    QSqlDatabase database();

    // Seconds; small values for tests.
    static void setTimeouts(int connectSeconds, int readSeconds);

private:
    QString m_name;
    QString m_qtName;
    DbSettings m_settings;
};

// Runs a group of writes that belong together: committed by commit(), rolled
// back when the object goes out of scope first.
class Transaction {
public:
    explicit Transaction(DbConnection *conn);
    ~Transaction();
    void commit();

private:
    DbConnection *m_conn;
    bool m_done = false;
};

} // namespace zub
