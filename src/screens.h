#pragma once
// The table of screens: one row per page of the main window and per command
// of its menu.
#include <QList>

#include "core/kit/screen.h"

namespace zub {

const QList<ScreenDef> &screenTable();

} // namespace zub
