#pragma once
// The full-screen charts the colour entries are typed on.
#include "console/console.h"
#include "settings/settings.h"

namespace kx {

// Every text colour 0..15 on every background 0..7, each cell in its own colours.
void drawColorChart(Console& console, const Settings& settings);

// The eight border colours as framed strips on rows 7..14.
void drawBorderChart(Console& console, const Settings& settings);

}  // namespace kx
