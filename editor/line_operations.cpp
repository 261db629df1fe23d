#include "editor/insertion.h"

#include "editor/dialog_entry.h"
#include "editor/editor_keys.h"
#include "editor/editor_texts.h"

namespace kx {
namespace {

DialogResult askForLine(EditorContext& ed) {
    Console& c = ed.console;
    const EditorState& s = ed.state;
    return dialogEntry(ed, [&] {
        c.locate(18, 1);
        c.printText(edtext::INSERT_PROMPT);
        c.printLine(s.line(s.currentLine));
        c.printLine(edtext::INSERT_END_PROMPT);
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
    if (typed.text.empty() && typed.endKey == edkey::ESCAPE) {
        s.insertPending.clear();
        s.removeLine(s.currentLine + 1);
        --s.currentLine;
    }
    if (++s.currentLine > s.topLine + TEXT_ROWS - 1) ++s.topLine;
    s.nameEntry.clear();
}

}  // namespace kx
