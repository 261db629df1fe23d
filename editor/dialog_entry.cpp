/*
 * Runs a dialogue in the lower rows as a polling loop: each pass draws the prompt, offers one key
 * reading to takeEntryKey and echoes the entry, until the key code in the shared state is Enter or
 * Escape.
 */
#include "editor/dialog_entry.h"

#include "editor/editor_keys.h"
#include "editor/entry_key.h"
#include "settings/color_roles.h"

namespace kx {

DialogResult dialogEntry(EditorContext& ed, const std::function<void()>& drawPrompt) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    s.nameEntry.clear();
    setPromptColors(c, ed.settings);
    c.locate(18, 1);
    // Four full rows fill 18..21, which leaves the cursor at row 22 for the three in menu colours.
    c.printText(Text(4 * SCREEN_COLUMNS, ' '));
    setMenuColors(c, ed.settings);
    c.printText(Text(3 * SCREEN_COLUMNS, ' '));
    // A code left from an earlier dialogue would end the loop before its first pass.
    s.nameKeyCode = 0;
    while (s.nameKeyCode != edkey::ENTER && s.nameKeyCode != edkey::ESCAPE) {
        setPromptColors(c, ed.settings);
        drawPrompt();
        if (!takeEntryKey(s, c.readKeyNoWait(), EntryRules{true})) c.beep();
        setMenuColors(c, ed.settings);
        c.locate(22, 1);
        c.printText(s.nameEntry);
        c.printLine(Text(18, ' '));
    }
    // The last character is the ending key, so it is cut off.
    return {leftPart(s.nameEntry, textLength(s.nameEntry) - 1), s.nameKeyCode};
}

}  // namespace kx
