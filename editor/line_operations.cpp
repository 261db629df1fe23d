// The operations on lines of the editing screen: Ins inserts typed lines after
// the current one, Del deletes it and Backspace replaces it.
#include "editor/editor_steps.h"

namespace kx {
namespace {

// The current line after `prompt`, as much of it as row 18 has room for up to
// column 79, so that the line end starts row 19.
void printPromptAndLine(EditorContext& ed, const Text& prompt) {
    Console& c = ed.console;
    c.locate(18, 1);
    c.printText(prompt);
    c.printLine(shownLine(ed.state.line(ed.state.currentLine), SCREEN_COLUMNS - 1 - textLength(prompt)));
}

DialogResult askForLine(EditorContext& ed) {
    return dialogEntry(ed, [&] {
        printPromptAndLine(ed, edtext::INSERT_PROMPT);
        ed.console.printLine(edtext::INSERT_END_PROMPT);
    });
}

}  // namespace

void insertOneLine(EditorContext& ed) {
    EditorState& s = ed.state;
    // No save may write a file that loads as a long file.
    if (s.lineCount >= MAX_LINES) {
        ed.console.beep();
        s.insertPending.clear();
        return;
    }
    // In an empty buffer the typed line becomes line 1, whatever `currentLine` says.
    if (s.currentLine > s.lineCount) s.currentLine = s.lineCount;
    s.openSlotAfter(s.currentLine);
    s.insertSlotOpen = true;
    const DialogResult typed = askForLine(ed);
    s.insertSlotOpen = false;
    s.setTypedLine(s.currentLine + 1, storableText(typed.text));
    s.insertPending = INSERT_PENDING;
    if (typed.text.empty() && typed.endKey == control::ESCAPE) {
        s.insertPending.clear();
        s.removeLine(s.currentLine + 1);
        --s.currentLine;
    }
    if (++s.currentLine > s.topLine + TEXT_ROWS - 1) ++s.topLine;
    s.nameEntry.clear();
}

void deleteLine(EditorContext& ed) {
    EditorState& s = ed.state;
    if (s.lineCount == 0) {
        ed.console.beep();
        return;
    }
    s.removeLine(s.currentLine);
    if (s.lineCount < s.currentLine) s.currentLine = s.lineCount;
    ed.console.clearScreen();
}

void replaceLine(EditorContext& ed) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    c.locate(18, 1);
    c.printLine(Text(4 * SCREEN_COLUMNS, ' '));
    printPromptAndLine(ed, edtext::REPLACE_PROMPT);
    s.setTypedLine(s.currentLine, c.inputStoredText("", true));
}

}  // namespace kx
