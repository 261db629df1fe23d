// The EDIT MENU, and loading the existing file it leads to into the line buffer.
#include "editor/editor_steps.h"

#include "console/utf8.h"
#include "console/utf8_lines.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

bool isFileChoice(const Text& choice) { return choice == "1" || choice == "2"; }

void drawEditMenu(EditorContext& ed) {
    Console& c = ed.console;
    setMenuColors(c, ed.settings);
    c.clearScreen();
    drawFrameAndBar(c, ed.settings);
    drawMenuBox(c, ed.settings);
    setControlKeyColors(c, ed.settings);
    c.locate(1, 20);
    c.printLine(edtext::MENU_TITLE);
    setMenuColors(c, ed.settings);
}

void printMenuTexts(EditorContext& ed) {
    Console& c = ed.console;
    c.locate(7, 10);
    c.printLine(edtext::NEW_FILE_CHOICE);
    c.locate(9, 10);
    c.printLine(edtext::EXISTING_FILE_CHOICE);
    setPromptColors(c, ed.settings);
    c.locate(4, 10);
    c.printLine(edtext::CHOICE_PROMPT);
    setMenuColors(c, ed.settings);
}

}  // namespace

void runEditMenu(EditorContext& ed, const CommandHost& host) {
    drawEditMenu(ed);
    Text& choice = ed.state.menuChoice;
    int menuKeyCode = 0;
    while (!isFileChoice(choice)) {
        printMenuTexts(ed);
        choice = ed.console.readKeyNoWait();
        if (!choice.empty()) menuKeyCode = key::codeOf(choice);
        if (isCommandCode(menuKeyCode)) {
            const int code = menuKeyCode;
            menuKeyCode = 0;
            runCommand(ed.console, host, code);
        }
        if (!choice.empty() && !isFileChoice(choice)) ed.console.beep();
    }
}

namespace {

constexpr int INPUT_FILE = 1;

// One character beyond the text limit tells a line that is too long; in a
// UTF-8 text that character may take MAX_UTF8_LENGTH bytes, and so may every one.
std::size_t pieceLimit(const TextForm& form) { return (MAX_TEXT + 1) * (form.utf8 ? MAX_UTF8_LENGTH : 1); }

// Stores line `i` from its bytes: a UTF-8 text's line as its characters,
// save one of ASCII alone (the common case), which is its own codes and
// keeps nothing. False for a line over the text limit, which is cut to it.
bool storeLine(EditorState& s, int i, Text line) {
    KeptLine kept;
    if (s.textForm.utf8 && asciiPrefix(line) < line.size()) {
        Utf8Line decoded = decodeUtf8Line(std::move(line));
        line = std::move(decoded.codes);
        kept = std::move(decoded.kept);
    }
    const bool fits = line.size() <= MAX_TEXT;
    if (!fits) {
        line.resize(MAX_TEXT);
        if (!kept.placeholders.empty()) kept.placeholders.resize(MAX_TEXT);
    }
    s.line(i) = std::move(line);
    if (kept.empty())
        s.dropKept(i);
    else
        s.kept(i) = std::move(kept);
    return fits;
}

}  // namespace

void loadFile(EditorContext& ed) {
    Console& c = ed.console;
    EditorState& s = ed.state;
    c.openInput(s.fileName, INPUT_FILE);
    s.diskStamp = c.inputStamp(INPUT_FILE);
    s.textForm = c.textForm(INPUT_FILE);
    int i = 0;
    s.longFile = 0;
    const std::uint64_t size = c.unreadBytes(INPUT_FILE);
    c.readLongLines(INPUT_FILE, pieceLimit(s.textForm), s.textForm.lineEnds, [&](Text&& line) {
        if (i == 0 && s.textForm.byteOrderMark) {
            line.erase(0, UTF8_BYTE_ORDER_MARK.size());
            // The mark and then the end of the data: an empty text, not an empty line.
            if (size - c.unreadBytes(INPUT_FILE) == UTF8_BYTE_ORDER_MARK.size()) return false;
        }
        ++i;
        if (!storeLine(s, i, std::move(line)) || i > MAX_LINES) s.longFile = 1;
        return s.longFile == 0;
    });
    // A Ctrl+Z ends the reading; one that is not the last byte would hide the rest.
    if (s.longFile == 0 && c.unreadBytes(INPUT_FILE) > 1) s.longFile = 1;
    c.closeAllFiles();
    s.lineCount = i;
}

}  // namespace kx
