// Linked with the program's own main block: when the application object is
// created, a watch is installed that ends the program as soon as the login
// panel pn_login has been painted. Everything before that is the program's
// start-up as it stands. Settings come from ZUB_CONFIG as in the program.
#include <QApplication>

#include "paintwatch.h"

namespace {
void watchLoginPanel()
{
    qApp->installEventFilter(new PaintWatch(QStringLiteral("pn_login"), qApp));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchLoginPanel)
