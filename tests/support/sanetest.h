#pragma once
// SANE's own test backend, enabled for one test alone: a configuration folder
// of the test's own, named by SANE_CONFIG_DIR while this lives, that offers one
// device (or as many as asked) giving a colour page of 80 x 100 mm at 50 dpi (157 x 196 pixels).
// Without the test.conf the backend would give a page of one pixel.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace zubtest {

class SaneTestBackend {
public:
    // devices: how many scanners the backend offers; 0 gives SANE without any
    // backend, as on a machine without a scanner (the test backend itself
    // cannot be asked for none).
    explicit SaneTestBackend(int devices = 1)
    {
        write("dll.conf", devices > 0 ? "test\n" : "");
        write("test.conf", "number_of_devices " + QByteArray::number(std::max(devices, 1)) + "\nmode Color\ndepth 8\nresolution 50\n"
                           "test-picture \"Color pattern\"\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
        m_before = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", m_dir.path().toLocal8Bit());
    }
    ~SaneTestBackend()
    {
        if (m_before.isNull())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_before);
    }
    SaneTestBackend(const SaneTestBackend &) = delete;
    SaneTestBackend &operator=(const SaneTestBackend &) = delete;

private:
    void write(const char *name, const QByteArray &text)
    {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir m_dir;
    QByteArray m_before;
};

} // namespace zubtest
