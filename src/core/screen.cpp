/*
 * Builds the common parts of every screen: a titled main layout made once, a bind check tied to
 * the data module in force, one store routine that reports its outcome, and the error display that
 * guard uses. bindOnce records the dm pointer it saw, so isBound turns false when dm changes and
 * bindOnce is true once more.
 */
#include "core/screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/dberror.h"
#include "core/prompts.h"
#include "core/u_dm.h"

namespace zub {

Screen::Screen(const QString &panelName, const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(panelName);
}

QVBoxLayout *Screen::titledLayout()
{
    // A second call returns the layout already made, so the title label is added only once.
    if (auto *existing = qobject_cast<QVBoxLayout *>(layout()))
        return existing;
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(m_title, this);
    // For the panel "pn_usuarios" the label is named "lb_titulo_pn_usuarios".
    title->setObjectName(QStringLiteral("lb_titulo_") + objectName());
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);
    lay->addWidget(title);
    return lay;
}

bool Screen::bindOnce()
{
    // False with no module, and false when this module was already bound.
    if (!dm || m_boundTo == dm)
        return false;
    m_boundTo = dm;
    return true;
}

bool Screen::isBound() const { return m_boundTo && m_boundTo == dm; }

bool Screen::store(ClientDataSet *ds, StoreMode mode, const QString &doneMessage, const QString &failMessage)
{
    const ApplyResult r = ds->store(mode);
    // Binds to one of the two parameters; when the chosen text is empty no message box appears.
    const QString &text = r.ok() ? doneMessage : failMessage;
    if (!text.isEmpty())
        prompts().message(text);
    return r.ok();
}

void Screen::showError(const std::exception &e)
{
    // A DbError shows its own text(); any other exception shows what() read as UTF-8.
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        prompts().error(db->text());
    else
        prompts().error(QString::fromUtf8(e.what()));
}

} // namespace zub
