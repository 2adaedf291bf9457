/*
 * Gives every caller the same shared-state object, built on its first use.
 */
#include "core/base/shared.h"

namespace zub {

SharedState &shared()
{
    static SharedState s;
    return s;
}

} // namespace zub
