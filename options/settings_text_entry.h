#pragma once
// Line entry of a text that goes into the settings file.
#include "console/console.h"

namespace kx {

// inputText with an empty prompt, without the characters a settings line
// cannot hold: a line feed ends the line and Ctrl+Z ends the file when it is
// read back, which would shift every later text or stop every program at start.
Text inputSettingsText(Console& console, bool questionMark);

}  // namespace kx
