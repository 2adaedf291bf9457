/*
 * clock() returns the installed clock or, while none is set, a static system clock; setClock only
 * stores the pointer.
 */
#include "core/base/clock.h"

namespace zub {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
Clock *g_clock = nullptr;
} // namespace

Clock &clock()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void setClock(Clock *c) { g_clock = c; }

} // namespace zub
