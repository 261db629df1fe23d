#pragma once
// The line entry of a text the settings file keeps: a prompt, a path or the
// editor command.
#include <functional>

#include "options/options_state.h"

namespace kx {

// Runs `showEntry` (it leaves the cursor where the typing starts, in menu
// colours) and returns the whole typed line. A text the settings file cannot
// hold beeps, the screen is built afresh by `rebuildScreen` (so nothing of it
// stays shown), a message below the entry says why, and the entry is shown
// again; the message goes once a text is taken.
Text enterSettingsText(OptionsState& state, const std::function<void()>& rebuildScreen,
                       const std::function<void()>& showEntry, bool questionMark);

}  // namespace kx
