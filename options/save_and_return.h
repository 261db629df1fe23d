#pragma once
#include "options/options_state.h"

namespace kx {

// Writes the settings file, clears the screen in menu colours and names the
// options menu as the next screen.
OptionsScreen saveAndReturn(OptionsState& state);

}  // namespace kx
