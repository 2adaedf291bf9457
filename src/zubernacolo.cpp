// The program's main block: the start-up order, nothing else.
#include "core/shell/application.h"

#include "core/base/settings.h"
#include "core/data/u_dm.h"
#include "core/shell/u_sistema.h"
#include "pages.h"
#include "payout/u_dep.h"
#include "payout/u_m_geridas.h"
#include "payout/u_m_relatorio.h"

int main(int argc, char *argv[])
{
    zub::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zubernacolo"));
    zub::settings() = zub::AppSettings::load();

    // The main window first: creating it touches no data.
    zub::f_sistema = new zub::Tf_sistema;
    zub::createScreens(zub::f_sistema);
    zub::dm = new zub::Tdm(zub::settings());
    zub::discri_dep = new zub::Tdiscri_dep(zub::f_sistema);
    zub::f_relatorio = new zub::Tf_relatorio(zub::f_sistema);
    zub::f_mail_geridas = new zub::Tf_mail_geridas(zub::f_sistema);

    zub::f_sistema->show();
    const int rc = app.exec();

    delete zub::f_sistema; // the dialogs go with it
    delete zub::dm;
    return rc;
}
