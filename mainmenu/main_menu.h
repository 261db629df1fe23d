#pragma once
#include "console/console.h"

namespace kx {
// The kovex program: settings, title screen, key loop. Never returns normally.
void runMainMenu(Console& console);
}
