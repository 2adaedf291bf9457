#pragma once
// The program's version text, as the caption and the update check show it.
#include <QString>

namespace zub {

// The version of this build written "%d.%d.%d.%d" (major, minor, release, build),
// such as "20.12.17.1".
QString pegaversao();

} // namespace zub
