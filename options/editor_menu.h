#pragma once
#include "options/options_state.h"

namespace kx {

inline constexpr const char* BUILTIN_EDITOR = "edkx.exe";

// The editor menu: "1" the suite's editor, "2" a typed command, both saved;
// ESC names the options menu without saving; other keys are ignored.
OptionsScreen showEditorMenu(OptionsState& state);

}  // namespace kx
