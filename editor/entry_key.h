#pragma once
// One key of the editor's key-by-key entries (file name, search term, inserted line).
#include "editor/editor_state.h"

namespace kx {

// The longest text an entry takes: one less than the text limit, so that the
// key that ends the entry still fits.
constexpr std::size_t MAX_ENTRY_TEXT = MAX_TEXT - 1;

// What an entry takes besides the common rules.
struct EntryRules {
    bool escapeEnds;  // Escape ends the entry (else it is a character of it)
};

// Adds `typedKey` to `nameEntry` and sets `nameKeyCode`. Extended keys are
// dropped; Backspace removes itself and the character before it, if any.
// Enter ends an entry, and so does Escape where the rules say. Returns false,
// taking nothing, for a character the rules refuse and for any key but these
// once the text is MAX_ENTRY_TEXT long.
bool takeEntryKey(EditorState& s, const Text& typedKey, EntryRules rules);

}  // namespace kx
