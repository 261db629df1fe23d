/*
 * Writes the buffer through one shared line writer, either over a named file or into a rescue
 * copy. On a hang-up, an insertion in progress is settled first, because the slot it opened is
 * already counted as a line.
 */
#include "editor/save.h"

#include "console/utf8.h"

namespace kx {
namespace {

constexpr int OUTPUT_FILE = 5;

void closeOpenSlot(EditorState& s) {
    if (!s.insertSlotOpen) return;
    s.insertSlotOpen = false;
    // Until it is filled, the slot holds a copy of the current line, which would otherwise be
    // written twice.
    if (s.nameEntry.empty())
        s.removeLine(s.currentLine + 1);
    else
        s.setTypedLine(s.currentLine + 1, storableText(s.nameEntry));
}

// Writes the buffer to the open output file and commits it.
void writeLines(Console& console, const EditorState& s) {
    if (s.textForm.byteOrderMark) console.writeText(OUTPUT_FILE, Text(UTF8_BYTE_ORDER_MARK));
    for (int i = 1; i <= s.lineCount; ++i) {
        // One blank is what drawLine stores for an empty line, so just the line end is written for
        // it.
        if (s.line(i) != " ") console.writeText(OUTPUT_FILE, s.fileLine(i));
        if (s.textForm.lineEnds == LineEnds::Lf)
            console.writeText(OUTPUT_FILE, "\n");
        else
            console.writeLineEnd(OUTPUT_FILE);
    }
    console.closeAllFiles();
}

}  // namespace

void writeBuffer(Console& console, const EditorState& s, const Text& name) {
    console.openOutput(name, OUTPUT_FILE);
    writeLines(console, s);
}

Text writeRescue(Console& console, const EditorState& s) {
    Text name = console.openRescue(s.fileName, OUTPUT_FILE);
    writeLines(console, s);
    return name;
}

void saveOnHangUp(EditorContext& ed) {
    EditorState& s = ed.state;
    // The buffer of a long file may hold only its first lines, or a line cut to the limit.
    if (s.longFile == 1) return;
    closeOpenSlot(s);
    writeRescue(ed.console, s);
}

}  // namespace kx
