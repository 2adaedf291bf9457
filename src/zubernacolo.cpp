// The program's main block: start-up order only.
#include <QApplication>
#include <QMainWindow>

#include "core/settings.h"
#include "version.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zub::settings() = zub::AppSettings::load();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Zubernacolo ") + ZUB_VERSION_TEXT);
    w.resize(1404, 742);
    w.show();
    return app.exec();
}
