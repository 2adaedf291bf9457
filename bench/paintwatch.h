#pragma once
// Ends the process right after a widget has been painted once: the widget
// the watch is installed on, or, installed on the application, the widget with
// the given object name. A start-up that paints nothing within ten seconds
// ends with status kNotPainted.
#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>
#include <QEvent>
#include <QObject>
#include <QTimer>

constexpr int kNotPainted = 3;

class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QString &objectName = QString(), QObject *parent = nullptr)
        : QObject(parent), m_name(objectName)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_armed) {
            m_armed = true;
            QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(kNotPainted); });
        }
        if (event->type() == QEvent::Paint && !m_painted && (m_name.isEmpty() || watched->objectName() == m_name)) {
            m_painted = true;
            // End once the paint has finished and reached the window. The
            // process ends there and then: tearing the window down is not part
            // of starting up, and a program with many pages would pay for it.
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_name;
    bool m_armed = false;
    bool m_painted = false;
};
