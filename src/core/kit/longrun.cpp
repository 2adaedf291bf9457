#include "core/kit/longrun.h"

#include "core/base/prompts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "core/data/dataset.h"

namespace zub {

namespace {
int g_longRuns = 0;
int g_cancellable = 0; // scopes alive that offer "Cancelar"
int g_cancelled = 0;   // scopes alive whose "Cancelar" was clicked
std::function<void(bool)> &hold()
{
    static std::function<void(bool)> h;
    return h;
}
QList<LongRunCancelWatch *> &cancelWatches()
{
    static QList<LongRunCancelWatch *> w;
    return w;
}
} // namespace

void setLongRunHold(std::function<void(bool)> h) { hold() = std::move(h); }
std::function<void(bool)> longRunHold() { return hold(); }
bool longRunInProgress() { return g_longRuns > 0; }
bool longRunCancellable() { return g_cancellable > 0; }
bool longRunCancelled() { return g_cancelled > 0; }

LongRunCancelWatch::LongRunCancelWatch(std::function<void()> onCancel) : m_onCancel(std::move(onCancel))
{
    cancelWatches().append(this);
}
LongRunCancelWatch::~LongRunCancelWatch() { cancelWatches().removeOne(this); }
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

// Runs a function whenever the widget it watches changes its size.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget *w, std::function<void()> resized) : QObject(w), m_resized(std::move(resized))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

} // namespace

LongRunScope::LongRunScope(const LongRunView &view, const QList<ClientDataSet *> &dataSets, Cancel cancel)
    : m_screen(view.screen), m_gauge(view.gauge), m_caption(view.caption)
{
    if (m_gauge) {
        m_gaugeFormat = m_gauge->format();
        m_gaugeTip = m_gauge->toolTip();
        m_gaugeWas = {m_gauge->minimum(), m_gauge->maximum(), m_gauge->value()};
    }
    if (m_caption)
        m_captionWas = m_caption->text();
    int at = -1;
    QBoxLayout *box = cancel == Cancel::Offered && m_gauge && m_gauge->parentWidget()
                          ? boxHolding(m_gauge->parentWidget()->layout(), m_gauge, &at)
                          : nullptr;
    if (box) {
        // The button takes room from the row: the caption goes above the
        // gauge when the row has the height for both.
        stackCaption(box);
        if (m_stack)
            at = box->indexOf(m_stack.data());
        m_cancel = new QPushButton(QStringLiteral("Cancelar"), m_gauge->parentWidget());
        m_cancel->setObjectName(QStringLiteral("bt_cancelar_execucao"));
        m_cancel->setAutoDefault(false);
        box->insertWidget(at + 1, m_cancel);
        m_cancel->show();
        m_offersCancel = true;
        ++g_cancellable;
        QObject::connect(m_cancel, &QPushButton::clicked, m_cancel, [this] {
            if (m_cancelled)
                return;
            m_cancelled = true;
            ++g_cancelled;
            m_cancel->setEnabled(false);
            // Work that waits stops now; a watch may end others while it runs.
            const QList<LongRunCancelWatch *> watches = cancelWatches();
            for (LongRunCancelWatch *w : watches)
                if (cancelWatches().contains(w) && w->m_onCancel)
                    w->m_onCancel();
        });
    }
    if (m_gauge)
        m_gaugeWatch = new ResizeWatch(m_gauge, [this] { showWorking(); });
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
    if (m_cancelled)
        --g_cancelled;
    for (const QPointer<ClientDataSet> &ds : m_dataSets)
        if (ds)
            ds->enableControls();
    delete m_cancel.data();
    delete m_gaugeWatch.data();
    restoreRow();
    for (const QPointer<QWidget> &w : m_held)
        if (w)
            w->setEnabled(true);
    if (m_screen && m_screenWasEnabled)
        m_screen->setEnabled(true);
    // The caption and the gauge show again what they showed before the run
    // (an outer run's step, or the screen's own "Progresso:"), so that a
    // screen opened later never shows a run that ended as if it went on.
    if (m_gauge) {
        m_gauge->setFormat(m_gaugeFormat);
        m_gauge->setToolTip(m_gaugeTip);
        m_gauge->setRange(m_gaugeWas[0], m_gaugeWas[1]);
        if (m_gaugeWas[2] < m_gaugeWas[0])
            m_gauge->reset(); // it had shown nothing yet
        else
            m_gauge->setValue(m_gaugeWas[2]);
    }
    if (m_caption)
        m_caption->setText(m_captionWas);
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

void LongRunScope::stackCaption(QBoxLayout *row)
{
    if (!m_caption || row->direction() != QBoxLayout::LeftToRight)
        return;
    const int captionAt = row->indexOf(m_caption), gaugeAt = row->indexOf(m_gauge);
    if (captionAt < 0 || gaugeAt != captionAt + 1)
        return;
    // Only where the row does not grow: nothing below it moves.
    if (m_caption->sizeHint().height() + m_gauge->sizeHint().height() > row->geometry().height())
        return;
    m_row = row;
    m_captionAt = captionAt;
    m_captionStretch = row->stretch(captionAt);
    m_gaugeStretch = row->stretch(gaugeAt);
    m_captionAlign = row->itemAt(captionAt)->alignment();
    m_gaugeAlign = row->itemAt(gaugeAt)->alignment();
    row->removeWidget(m_caption);
    row->removeWidget(m_gauge);
    m_stack = new QVBoxLayout;
    m_stack->setSpacing(0);
    m_stack->setContentsMargins(0, 0, 0, 0);
    row->insertLayout(captionAt, m_stack, m_captionStretch + m_gaugeStretch);
    m_stack->addWidget(m_caption);
    m_stack->addWidget(m_gauge);
}

void LongRunScope::restoreRow()
{
    // A row gone with its screen took the stack with it.
    if (!m_row || !m_stack)
        return;
    m_row->removeItem(m_stack);
    delete m_stack.data();
    if (m_caption)
        m_row->insertWidget(m_captionAt, m_caption, m_captionStretch, m_captionAlign);
    if (m_gauge)
        m_row->insertWidget(m_captionAt + (m_caption ? 1 : 0), m_gauge, m_gaugeStretch, m_gaugeAlign);
}

void LongRunScope::step(const QString &caption, int maximum)
{
    m_step = caption;
    m_working.clear();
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
    m_working = QStringLiteral("%1/%2 %3").arg(qMin(m_position + 1, qMax(m_maximum, 1))).arg(m_maximum).arg(what);
    m_gauge->setToolTip(what);
    showWorking();
}

void LongRunScope::showWorking()
{
    if (!m_gauge || m_working.isEmpty())
        return;
    // A text wider than the gauge would wrap to lines the gauge cuts off.
    QString text = m_gauge->fontMetrics().elidedText(m_working, Qt::ElideRight,
                                                     qMax(m_gauge->contentsRect().width() - 8, 40));
    // The gauge reads "%v", "%m" and "%p" in its text as numbers: an invisible
    // joiner after each '%' keeps a name's own signs as they are.
    text.replace(u'%', QStringLiteral("%\u2060"));
    m_gauge->setFormat(text);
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
