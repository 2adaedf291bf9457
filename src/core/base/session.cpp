/*
 * One Session for the whole program, built on first use.
 */
#include "core/base/session.h"

namespace zub {

Session &session()
{
    static Session s;
    return s;
}

} // namespace zub
