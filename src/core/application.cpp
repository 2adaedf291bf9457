/*
 * Catches a DbError or std::exception thrown while an event is delivered, shows its text as an
 * error and reports that event as not handled.
 */
#include "core/application.h"

#include "core/dberror.h"
#include "core/prompts.h"

namespace zub {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        prompts().error(e.text());
    } catch (const std::exception &e) {
        prompts().error(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace zub
