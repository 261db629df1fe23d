#include "editor/entry_key.h"

#include "editor/editor_keys.h"

namespace kx {

void takeEntryKey(EditorState& s, Text typedKey) {
    if (typedKey.empty() || edkey::isExtended(typedKey)) return;
    s.nameKeyCode = edkey::codeOf(typedKey);
    s.nameEntry = joinText(s.nameEntry, typedKey);
    if (s.nameKeyCode != edkey::BACKSPACE) return;
    s.nameEntry.pop_back();
    if (s.nameEntry.empty()) return;
    s.nameEntry.pop_back();
    s.nameKeyCode = 0;
}

}  // namespace kx
