#pragma once
// A settings file of a test's own that the program reads as its settings file
// (as it reads the one named at start) for as long as this lives. write()
// replaces its contents as another program would, bytes on the disk, not
// through the program's own settings object.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/base/settings.h"

namespace zubtest {

class SettingsFile {
public:
    SettingsFile() { zub::useSettingsFile(path()); }
    ~SettingsFile() { zub::useSettingsFile(QString()); }
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    QString path() const { return m_dir.filePath("zubernacolo.ini"); }
    // A folder of its own, for the paths the file names.
    QString folder(const QString &name) const { return m_dir.filePath(name); }
    void write(const QByteArray &text) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace zubtest
