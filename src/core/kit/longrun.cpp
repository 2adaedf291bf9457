#include "core/kit/longrun.h"

#include "core/base/prompts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include "core/data/dataset.h"
#include "core/shell/u_sistema.h"

namespace zub {

namespace {
int g_longRuns = 0;
} // namespace

bool longRunInProgress() { return g_longRuns > 0; }
LongRun::LongRun() { ++g_longRuns; }
LongRun::~LongRun() { --g_longRuns; }

LongRunScope::LongRunScope(const LongRunView &view, const QList<ClientDataSet *> &dataSets)
    : m_screen(view.screen), m_gauge(view.gauge), m_caption(view.caption)
{
    if (m_screen) {
        m_screenWasEnabled = m_screen->isEnabled();
        m_screen->setEnabled(false);
    }
    if (f_sistema) {
        m_menu = f_sistema->menuBar();
        m_menuWasEnabled = m_menu->isEnabled();
        m_menu->setEnabled(false);
        m_timerWasActive = f_sistema->timer_versao->isActive();
        f_sistema->timer_versao->stop();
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
    if (m_menu && m_menuWasEnabled)
        m_menu->setEnabled(true);
    if (f_sistema && m_timerWasActive)
        f_sistema->timer_versao->start();
}

void LongRunScope::step(const QString &caption, int maximum)
{
    m_step = caption;
    m_position = 0;
    m_maximum = maximum;
    if (m_caption)
        m_caption->setText(caption);
    if (m_gauge) {
        m_gauge->setRange(0, qMax(maximum, 0));
        m_gauge->setValue(0);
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
