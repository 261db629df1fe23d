#pragma once
#include "options/options_state.h"

namespace kx {

// The options menu, also the restart point after DOS and EDIT. Names the
// sub-menu chosen; ESC and the command letters leave through the program's end.
OptionsScreen showOptionsMenu(OptionsState& state);

}  // namespace kx
