#pragma once
// The key-by-key entry of the search and insertion dialogues in rows 18..24.
#include <functional>

#include "editor/editor_context.h"

namespace kx {

struct DialogResult {
    Text text;   // what was typed
    int endKey;  // Enter (13) or Escape (27)
};

// Polls until Enter or Escape, drawing the caller's prompt rows (in prompt
// colours) and the echo on row 22 on every pass. `nameEntry` keeps the ending key.
// The text takes MAX_ENTRY_TEXT characters; a key beyond them beeps.
DialogResult dialogEntry(EditorContext& ed, const std::function<void()>& drawPrompt);

}  // namespace kx
