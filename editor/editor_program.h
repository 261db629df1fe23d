#pragma once
#include "console/console.h"

namespace kx {
// The edkx program: EDIT MENU, file entry, editing screen, save.
void runEditorProgram(Console& console);
}
