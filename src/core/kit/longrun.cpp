#include "core/kit/longrun.h"

#include "core/base/prompts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include "core/data/dataset.h"

namespace zub {

namespace {
int g_longRuns = 0;
std::function<void(bool)> &hold()
{
    static std::function<void(bool)> h;
    return h;
}
} // namespace

void setLongRunHold(std::function<void(bool)> h) { hold() = std::move(h); }
bool longRunInProgress() { return g_longRuns > 0; }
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

LongRunScope::LongRunScope(const LongRunView &view, const QList<ClientDataSet *> &dataSets)
    : m_screen(view.screen), m_gauge(view.gauge), m_caption(view.caption)
{
    if (m_screen) {
        m_screenWasEnabled = m_screen->isEnabled();
        m_screen->setEnabled(false);
    }
    for (ClientDataSet *ds : dataSets) {
        ds->disableControls();
        m_dataSets << ds;
    }
}

LongRunScope::~LongRunScope()
{
    for (const QPointer<ClientDataSet> &ds : m_dataSets)
        if (ds)
            ds->enableControls();
    if (m_screen && m_screenWasEnabled)
        m_screen->setEnabled(true);
}

void LongRunScope::step(const QString &caption, int maximum)
{
    m_step = caption;
    m_position = 0;
    m_maximum = maximum;
    if (m_caption)
        m_caption->setText(caption);
    if (m_gauge) {
        // A step with nothing to do shows as done, never as a busy gauge.
        m_gauge->setRange(0, qMax(maximum, 1));
        m_gauge->setValue(maximum > 0 ? 0 : 1);
    }
    report();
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
