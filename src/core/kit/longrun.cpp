#include "core/kit/longrun.h"

#include "core/base/prompts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <QTimer>

#include "core/data/dataset.h"

namespace zub {

namespace {
int g_longRuns = 0;
int g_cancellable = 0; // scopes alive that offer "Cancelar"
std::function<void(bool)> &hold()
{
    static std::function<void(bool)> h;
    return h;
}
} // namespace

void setLongRunHold(std::function<void(bool)> h) { hold() = std::move(h); }
bool longRunInProgress() { return g_longRuns > 0; }
bool longRunCancellable() { return g_cancellable > 0; }
LongRun::LongRun()
{
    if (g_longRuns++ == 0 && hold())
        hold()(true);
}
LongRun::~LongRun()
{
    if (--g_longRuns == 0 && hold())
        hold()(false);
}

namespace {

// The box layout under `layout` (itself included) that holds w, and w's place in it.
QBoxLayout *boxHolding(QLayout *layout, QWidget *w, int *index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return qobject_cast<QBoxLayout *>(layout);
        }
        if (QBoxLayout *inner = boxHolding(item->layout(), w, index))
            return inner;
    }
    return nullptr;
}

} // namespace

LongRunScope::LongRunScope(const LongRunView &view, const QList<ClientDataSet *> &dataSets, Cancel cancel)
    : m_screen(view.screen), m_gauge(view.gauge), m_caption(view.caption)
{
    if (m_gauge) {
        m_gaugeFormat = m_gauge->format();
        m_gaugeTip = m_gauge->toolTip();
    }
    int at = -1;
    QBoxLayout *box = cancel == Cancel::Offered && m_gauge && m_gauge->parentWidget()
                          ? boxHolding(m_gauge->parentWidget()->layout(), m_gauge, &at)
                          : nullptr;
    if (box) {
        m_cancel = new QPushButton(QStringLiteral("Cancelar"), m_gauge->parentWidget());
        m_cancel->setObjectName(QStringLiteral("bt_cancelar_execucao"));
        m_cancel->setAutoDefault(false);
        box->insertWidget(at + 1, m_cancel);
        m_cancel->show();
        m_offersCancel = true;
        ++g_cancellable;
        QObject::connect(m_cancel, &QPushButton::clicked, m_cancel, [this] {
            m_cancelled = true;
            m_cancel->setEnabled(false);
        });
    }
    if (m_screen) {
        if (m_cancel) {
            // The screen stays enabled for its gauge and the button; all else is held.
            holdAllBut(m_screen, {m_gauge, m_caption, m_cancel});
        } else {
            m_screenWasEnabled = m_screen->isEnabled();
            m_screen->setEnabled(false);
        }
    }
    for (ClientDataSet *ds : dataSets) {
        ds->disableControls();
        m_dataSets << ds;
    }
}

LongRunScope::~LongRunScope()
{
    if (m_offersCancel)
        --g_cancellable;
    for (const QPointer<ClientDataSet> &ds : m_dataSets)
        if (ds)
            ds->enableControls();
    delete m_cancel.data();
    for (const QPointer<QWidget> &w : m_held)
        if (w)
            w->setEnabled(true);
    if (m_screen && m_screenWasEnabled)
        m_screen->setEnabled(true);
    if (m_gauge) {
        m_gauge->setFormat(m_gaugeFormat);
        m_gauge->setToolTip(m_gaugeTip);
    }
}

void LongRunScope::holdAllBut(QWidget *w, const QList<QWidget *> &keep)
{
    for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || keep.contains(child))
            continue;
        if (std::any_of(keep.begin(), keep.end(), [&](QWidget *k) { return k && child->isAncestorOf(k); })) {
            holdAllBut(child, keep);
        } else if (child->isEnabledTo(w)) {
            child->setEnabled(false);
            m_held << child;
        }
    }
}

void LongRunScope::step(const QString &caption, int maximum)
{
    m_step = caption;
    m_position = 0;
    m_maximum = maximum;
    if (m_caption)
        m_caption->setText(caption);
    if (m_gauge) {
        m_gauge->setFormat(m_gaugeFormat);
        // A step with nothing to do shows as done, never as a busy gauge.
        m_gauge->setRange(0, qMax(maximum, 1));
        m_gauge->setValue(maximum > 0 ? 0 : 1);
    }
    report();
}

void LongRunScope::working(const QString &what)
{
    if (!m_gauge)
        return;
    QString text = QStringLiteral("%1/%2 %3").arg(qMin(m_position + 1, qMax(m_maximum, 1))).arg(m_maximum).arg(what);
    text = m_gauge->fontMetrics().elidedText(text, Qt::ElideRight, qMax(m_gauge->contentsRect().width() - 8, 40));
    // The gauge reads "%v", "%m" and "%p" in its text as numbers: an invisible
    // joiner after each '%' keeps a name's own signs as they are.
    text.replace(u'%', QStringLiteral("%\u2060"));
    m_gauge->setFormat(text);
    m_gauge->setToolTip(what);
}

void LongRunScope::advance()
{
    ++m_position;
    if (m_gauge)
        m_gauge->setValue(qMin(m_position, m_gauge->maximum()));
    report();
    QCoreApplication::processEvents();
}

void LongRunScope::report() const { prompts().longRunProgress(m_step, m_position, m_maximum); }

} // namespace zub
