#pragma once
#include "console/console.h"
#include "settings/settings.h"

namespace kx {
// The title texts inside the menu box; leaves the menu colours set.
void drawTitleScreen(Console& console, const Settings& settings);
}
