#pragma once
#include "options/options_state.h"

namespace kx {

// The paths menu: "1".."6" retype a prompt/path pair, ESC saves and names the
// options menu, any other key beeps.
OptionsScreen showPathsMenu(OptionsState& state);

}  // namespace kx
