// The editor's key-by-key entries: the file name after the EDIT MENU, the first
// line of a new file, and the dialogues of search and insertion.
#include "editor/editor_steps.h"

#include <vector>

#include "console/cells.h"
#include "console/entry_rules.h"
#include "console/error_words.h"
#include "console/key_polling.h"
#include "console/keys.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// The longest text an entry takes: one less than the text limit, so that the
// key that ends the entry still fits.
constexpr std::size_t MAX_ENTRY_TEXT = MAX_TEXT - 1;

// The file name takes Escape and the Control letters as characters; the
// dialogues end on Escape. Extended keys are passed over in both.
constexpr EntryRules NAME_ENTRY{.limit = MAX_ENTRY_TEXT, .escape = EscapeRule::Types};
constexpr EntryRules DIALOGUE_ENTRY{.limit = MAX_ENTRY_TEXT, .escape = EscapeRule::Ends};

// Applies `typedKey` to `nameEntry` and sets `nameKeyCode`; a key that ends
// the entry joins it, for the caller to take off. Returns false, taking
// nothing, for a key the rules refuse: any but Backspace and those that end
// the entry once the text is MAX_ENTRY_TEXT long.
bool takeEntryKey(EditorState& s, const Text& typedKey, const EntryRules& rules) {
    const EntryStep step = applyEntryKey(s.nameEntry, typedKey, rules);
    if (step == EntryStep::Refused) return false;
    s.nameKeyCode = key::codeOf(typedKey);
    if (step == EntryStep::Ended) s.nameEntry += typedKey;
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
    while (s.nameKeyCode != control::ENTER) {
        setPromptColors(c, ed.settings);
        c.locate(4, 10);
        c.printLine(edtext::NAME_PROMPT);
        if (!takeEntryKey(s, c.readKeyNoWait(), NAME_ENTRY)) c.beep();
        if (s.nameEntry == key::enter && s.menuChoice == NEW_FILE) refuseEmptyName(ed);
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
    while (s.nameKeyCode != control::ENTER && s.nameKeyCode != control::ESCAPE) {
        setPromptColors(c, ed.settings);
        drawPrompt();
        if (!takeEntryKey(s, c.readKeyNoWait(), DIALOGUE_ENTRY)) c.beep();
        setMenuColors(c, ed.settings);
        c.locate(22, 1);
        c.printText(s.nameEntry);
        c.printLine(Text(18, ' '));
    }
    return {leftPart(s.nameEntry, textLength(s.nameEntry) - 1), s.nameKeyCode};
}

}  // namespace kx
