#pragma once
// Watches the window's thread: a timer of that thread meant to tick every
// 100 ms, and the largest gap seen between two ticks (from the start to the
// first tick and from the last tick to the end included). A thread that does
// its work elsewhere and keeps handling events shows gaps close to 100 ms; one
// held by its work shows the whole time the work took.
//
// Every wait watched is a server that does not answer for a second or more, so
// a thread held by it shows a gap of at least that second. A loaded machine
// delays a tick by itself too: with the whole test suite running on two cores
// one tick came 98 ms late while the watch's own thread saw 30 ms. The
// tolerance of 300 ms covers that and still stays far below any wait watched.
// On top of it comes the longest wait the system imposed on a thread of the
// watch's own, which only sleeps for 10 ms at a time, since no code of the
// program caused it.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace zubtest {

class TickWatch {
public:
    static constexpr int kIntervalMs = 100;
    static constexpr int kToleranceMs = 300;

    TickWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_sentinel = std::thread([this] { watchMachine(); });
        m_clock.start();
        m_timer.start();
    }
    ~TickWatch()
    {
        m_stop = true;
        m_sentinel.join();
    }
    TickWatch(const TickWatch &) = delete;
    TickWatch &operator=(const TickWatch &) = delete;

    // The largest gap so far, the end counted as a tick.
    qint64 largestGapMs() const { return std::max(m_largest, m_clock.elapsed() - m_last); }
    // The largest gap a thread that is never held may show: the interval, the
    // tolerance and the longest wait the machine imposed on every thread.
    qint64 allowedGapMs() const { return kIntervalMs + kToleranceMs + m_machineWaitMs.load(); }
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
    void watchMachine()
    {
        using namespace std::chrono;
        constexpr auto nap = milliseconds(10);
        while (!m_stop) {
            const auto before = steady_clock::now();
            std::this_thread::sleep_for(nap);
            const qint64 late = duration_cast<milliseconds>(steady_clock::now() - before - nap).count();
            if (late > m_machineWaitMs)
                m_machineWaitMs = late;
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_largest = 0;
    int m_ticks = 0;
    std::thread m_sentinel;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_machineWaitMs{0};
};

} // namespace zubtest
