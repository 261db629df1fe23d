#include "editor/file_loading.h"

namespace kx {
namespace {

constexpr int INPUT_FILE = 1;

}  // namespace

void loadFile(EditorContext& ed) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    c.openInput(s.fileName, INPUT_FILE);
    s.textForm = c.textForm(INPUT_FILE);
    int i = 0;
    s.longFile = 0;
    while (!c.atEndOfFile(INPUT_FILE)) {
        ++i;
        // One character beyond the text limit tells a line that is too long.
        Text line = c.readLongLine(INPUT_FILE, MAX_TEXT + 1, s.textForm.lineEnds);
        if (line.size() > MAX_TEXT) {
            line.resize(MAX_TEXT);
            s.longFile = 1;
        }
        s.line(i) = std::move(line);
        if (i > MAX_LINES) s.longFile = 1;
        if (s.longFile == 1) break;
    }
    // A Ctrl+Z ends the reading; one that is not the last byte would hide the rest.
    if (s.longFile == 0 && c.unreadBytes(INPUT_FILE) > 1) s.longFile = 1;
    c.closeAllFiles();
    s.lineCount = i;
}

}  // namespace kx
