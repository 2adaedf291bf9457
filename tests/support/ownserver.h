#pragma once
// A MariaDB server of a test's own, for faults that would disturb the shared
// test server: stopped and started again, or paused. It is the local database
// of scripts/local-db.sh in a temporary folder on a free port, with the login
// database "zelpa" and the demo contract database "zub_demo".
#include <QString>
#include <QTemporaryDir>

#include "core/base/settings.h"

namespace zubtest {

class OwnServer {
public:
    OwnServer();  // starts the server; throws std::runtime_error when it cannot
    ~OwnServer(); // stops it and removes its folder
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    // The program's own account on the demo contract database and on the login database.
    zub::DbSettings clientSettings() const;
    zub::DbSettings loginSettings() const;
    // The administration account (for statements from another session).
    zub::DbSettings adminSettings(const QString &database) const;
    // Its folder, laid out as the local database's data folder (ZUB_DATA_DIR):
    // the server in mariadb/ and the settings file zubernacolo.ini.
    QString folder() const { return m_dir.path(); }

    void stop();
    void start();
    // Freezes the server process (it accepts connections but answers nothing) and lets it go on.
    void pause();
    void resume();

private:
    void script(const QString &command);
    QTemporaryDir m_dir;
    int m_port = 0;
    zub::DbSettings m_app;
    zub::DbSettings m_admin;
};

} // namespace zubtest
