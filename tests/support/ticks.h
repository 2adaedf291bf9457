#pragma once
// Watches the window's thread: a timer of that thread meant to tick every
// 100 ms, and the largest gap seen between two ticks (from the start to the
// first tick and from the last tick to the end included). A thread that does
// its work elsewhere and keeps handling events shows gaps close to 100 ms; one
// held by its work shows the whole time the work took.
//
// On a loaded machine the system itself now and then gives no thread of the
// program a processor for a while. A thread of the watch's own, which only
// sleeps for 10 ms at a time, measures the longest such wait; it is allowed on
// top of the 50 ms tolerance, since no code of the program caused it.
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
    static constexpr int kToleranceMs = 50;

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
