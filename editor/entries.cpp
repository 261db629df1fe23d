#include "editor/name_entry.h"

#include "commandbar/command_bar.h"
#include "editor/editor_keys.h"
#include "editor/editor_texts.h"
#include "editor/entry_key.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// A new file with no name could never be saved: Enter alone beeps, and the
// entry goes on.
void refuseEmptyName(EditorContext& ed) {
    ed.console.beep();
    ed.state.nameEntry.clear();
    ed.state.nameKeyCode = 0;
}

}  // namespace

void enterFileName(EditorContext& ed) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    clearWorkArea(c, ed.settings);
    s.nameKeyCode = 0;
    while (s.nameKeyCode != edkey::ENTER) {
        setPromptColors(c, ed.settings);
        c.locate(4, 10);
        c.printLine(edtext::NAME_PROMPT);
        if (!takeEntryKey(s, c.readKeyNoWait(), EntryRules{false})) c.beep();
        if (s.nameEntry == "\r" && s.menuChoice == NEW_FILE) refuseEmptyName(ed);
        setMenuColors(c, ed.settings);
        c.locate(5, 10);
        c.printText(s.nameEntry);
        c.printLine(Text(18, ' '));
    }
    s.fileName = leftPart(s.nameEntry, textLength(s.nameEntry) - 1);
    s.nameEntry.clear();
}

void takeFirstLine(EditorContext& ed) {
    EditorState& s = ed.state;
    setMenuColors(ed.console, ed.settings);
    ed.console.locate(10, 1);
    s.line(1) = ed.console.inputStoredText(edtext::FIRST_LINE_PROMPT, true);
    s.insertPending = INSERT_PENDING;
    s.lineCount = 1;
}

}  // namespace kx
