#pragma once
// Retyping one prompt/path pair on row 4 of the emptied menu box.
#include "options/options_state.h"

namespace kx {

inline constexpr const char* NONE_TEXT = "None";

// Puts the title "PROMPTS MENU" over the frame and empties the box.
void prepareEntryScreen(OptionsState& state);

// pair is 1..6. Each text is the whole typed line; an empty one is stored as
// NONE_TEXT.
void enterPathPair(OptionsState& state, int pair);

}  // namespace kx
