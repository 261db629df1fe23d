/*
 * Deletes or replaces the current line through the state's own methods, so that its kept record
 * goes with the old text.
 */
#include "editor/line_edits.h"

#include "editor/editor_texts.h"

namespace kx {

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
    c.locate(18, 1);
    c.printText(edtext::REPLACE_PROMPT);
    c.printLine(s.line(s.currentLine));
    s.setTypedLine(s.currentLine, c.inputStoredText("", true));
}

}  // namespace kx
