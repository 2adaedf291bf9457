#include "core/shell/application.h"

#include "core/data/dberror.h"
#include "core/base/prompts.h"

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
