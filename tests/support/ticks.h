#pragma once
// Watches the window's thread: a timer of that thread meant to tick every
// 100 ms, and the largest gap seen between two ticks (from the start to the
// first tick and from the last tick to the end included). A thread that does
// its work elsewhere and keeps handling events shows gaps close to 100 ms; one
// held by its work shows the whole time the work took.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace zubtest {

class TickWatch {
public:
    static constexpr int kIntervalMs = 100;

    TickWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The largest gap so far, the end counted as a tick.
    qint64 largestGapMs() const { return std::max(m_largest, m_clock.elapsed() - m_last); }
    int ticks() const { return m_ticks; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_largest = std::max(m_largest, now - m_last);
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_largest = 0;
    int m_ticks = 0;
};

} // namespace zubtest
