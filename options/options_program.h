#pragma once
#include "console/console.h"

namespace kx {
// The pthkx program: the options menu and its three sub-menus.
void runOptionsProgram(Console& console);
}
