#include "core/screen.h"

#include "core/dberror.h"
#include "core/prompts.h"

namespace zub {

Screen::Screen(const QString &panelName, const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(panelName);
}

void Screen::showError(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        prompts().error(db->text());
    else
        prompts().error(QString::fromUtf8(e.what()));
}

} // namespace zub
