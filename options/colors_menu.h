#pragma once
#include "options/options_state.h"

namespace kx {

// The colours menu: "1".."3" enter a colour pair, "4" the border, and any
// other key saves and names the options menu.
OptionsScreen showColorsMenu(OptionsState& state);

}  // namespace kx
