#pragma once
// One key of the editor's key-by-key entries (file name, search term, inserted line).
#include "editor/editor_state.h"

namespace kx {

// Adds `typedKey` to `nameEntry` and sets `nameKeyCode`. Extended keys are
// dropped; Backspace removes itself and the character before it, if any.
void takeEntryKey(EditorState& s, Text typedKey);

}  // namespace kx
