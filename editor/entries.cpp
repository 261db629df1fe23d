// The editor's key-by-key entries: the file name after the EDIT MENU, the first
// line of a new file, and the dialogues of search and insertion.
#include "editor/editor_steps.h"

#include <vector>

#include "console/cells.h"
#include "console/error_words.h"
#include "console/key_polling.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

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
bool takeEntryKey(EditorState& s, const Text& typedKey, EntryRules rules) {
    if (typedKey.empty() || edkey::isExtended(typedKey)) return true;
    const int code = edkey::codeOf(typedKey);
    const bool endsEntry = code == edkey::ENTER || (rules.escapeEnds && code == edkey::ESCAPE);
    if (!endsEntry && code != edkey::BACKSPACE && s.nameEntry.size() >= MAX_ENTRY_TEXT) return false;
    s.nameKeyCode = code;
    s.nameEntry += typedKey;
    if (s.nameKeyCode != edkey::BACKSPACE) return true;
    s.nameEntry.pop_back();
    if (s.nameEntry.empty()) return true;
    s.nameEntry.pop_back();
    s.nameKeyCode = 0;
    return true;
}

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

namespace {

constexpr int NAME_COLUMN = 10;
constexpr int NAME_ROOM = SCREEN_COLUMNS - NAME_COLUMN + 1;

// `rows` in prompt colours in place of the name prompt and its echo (rows 4
// and 5); returns the next key typed.
Text askOnNameRows(EditorContext& ed, const std::vector<Text>& rows) {
    Console& c = ed.console;
    setPromptColors(c, ed.settings);
    for (int row = 4; row <= 5; ++row) {
        c.locate(row, NAME_COLUMN);
        c.printText(Text(NAME_ROOM, ' '));
    }
    int row = 4;
    for (const Text& text : rows) {
        c.locate(row++, NAME_COLUMN);
        c.printText(fitToWidth(text, NAME_ROOM));
    }
    setMenuColors(c, ed.settings);
    return pollKey(c);
}

}  // namespace

bool newNameAccepted(EditorContext& ed) {
    const Text& name = ed.state.fileName;
    const Text question = " exists: Y replaces it when you save,";
    try {
        if (!ed.console.fileStamp(name).exists) return true;
    } catch (const RunError& error) {
        ed.console.beep();
        askOnNameRows(ed, {plainErrorWords(error)});
        return false;
    }
    const Text shownName = fitToWidth(name, NAME_ROOM - textLength(question));
    const Text key = askOnNameRows(ed, {shownName + question, "any other key types another name"});
    return key == "Y" || key == "y";
}

void takeFirstLine(EditorContext& ed) {
    EditorState& s = ed.state;
    setMenuColors(ed.console, ed.settings);
    ed.console.locate(10, 1);
    s.line(1) = ed.console.inputStoredText(edtext::FIRST_LINE_PROMPT, true);
    s.insertPending = INSERT_PENDING;
    s.lineCount = 1;
}

DialogResult dialogEntry(EditorContext& ed, const std::function<void()>& drawPrompt) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    s.nameEntry.clear();
    setPromptColors(c, ed.settings);
    c.locate(18, 1);
    c.printText(Text(4 * SCREEN_COLUMNS, ' '));
    setMenuColors(c, ed.settings);
    c.printText(Text(3 * SCREEN_COLUMNS, ' '));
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
    return {leftPart(s.nameEntry, textLength(s.nameEntry) - 1), s.nameKeyCode};
}

}  // namespace kx
