/*
 * Applies one key to the shared entry, keeping its text and last key code in step.
 */
#include "editor/entry_key.h"

#include "editor/editor_keys.h"

namespace kx {

bool takeEntryKey(EditorState& s, const Text& typedKey, EntryRules rules) {
    if (typedKey.empty() || edkey::isExtended(typedKey)) return true;
    const int code = edkey::codeOf(typedKey);
    const bool endsEntry = code == edkey::ENTER || (rules.escapeEnds && code == edkey::ESCAPE);
    // Ending keys and Backspace pass even at the limit, so a full entry can still be finished or
    // corrected.
    if (!endsEntry && code != edkey::BACKSPACE && s.nameEntry.size() >= MAX_ENTRY_TEXT) return false;
    s.nameKeyCode = code;
    s.nameEntry += typedKey;
    if (s.nameKeyCode != edkey::BACKSPACE) return true;
    // The Backspace itself was appended above: "ab" first loses it, then the b.
    s.nameEntry.pop_back();
    if (s.nameEntry.empty()) return true;
    s.nameEntry.pop_back();
    s.nameKeyCode = 0;
    return true;
}

}  // namespace kx
