/*
 * Joins the build's four version macros into one dotted text.
 */
#include "core/base/appversion.h"

#include "version.h"

namespace zub {

QString pegaversao()
{
    return QString::asprintf("%d.%d.%d.%d", ZUB_VERSION_MAJOR, ZUB_VERSION_MINOR, ZUB_VERSION_PATCH,
                             ZUB_VERSION_TWEAK);
}

} // namespace zub
