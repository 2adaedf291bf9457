// The program's main block: the start-up order, nothing else.
#include "core/base/settings.h"
#include "core/data/u_dm.h"
#include "core/shell/application.h"
#include "core/shell/u_sistema.h"
#include "screens.h"

int main(int argc, char *argv[])
{
    zub::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zubernacolo"));
    zub::useSettingsFile(zub::AppSettings::defaultPath());

    // The main window first: creating it touches no data. Its pages are made
    // by the menu commands that first show them; the dialogs of the deposit
    // list when a screen first needs them.
    zub::f_sistema = new zub::Tf_sistema;
    zub::f_sistema->setScreens(zub::screenTable());
    zub::dm = new zub::Tdm(zub::settings());

    zub::f_sistema->show();
    const int rc = app.exec();

    delete zub::f_sistema;
    delete zub::dm;
    return rc;
}
