#pragma once
// "Now" for the whole program comes from one clock, so tests can fix the hour and the date.
#include <QDateTime>

namespace zub {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

Clock &clock();
// Installs another clock; nullptr restores the system clock. Not owned.
void setClock(Clock *c);

} // namespace zub
