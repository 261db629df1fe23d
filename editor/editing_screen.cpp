// The editing screen: one flat loop of redraw, then one insertion pass or one
// key. Bottom up: the movement keys, the redraw, the key loop that runs the
// operation a key names, and the loop itself.
#include "editor/editor_steps.h"

#include <algorithm>
#include <array>

#include "console/cells.h"
#include "console/key_polling.h"
#include "console/key_source.h"
#include "console/utf8_lines.h"
#include "settings/color_roles.h"

namespace kx {

bool moveDown(EditorState& s) {
    bool hitEnd = false;
    if (++s.currentLine > s.lineCount) {
        hitEnd = true;
        s.currentLine = s.lineCount;
    }
    if (s.currentLine > s.topLine + TEXT_ROWS - 1) ++s.topLine;
    return hitEnd;
}

bool moveUp(EditorState& s) {
    bool hitTop = false;
    if (--s.currentLine < 1) {
        hitTop = true;
        s.currentLine = 1;
    }
    if (s.currentLine < s.topLine) --s.topLine;
    return hitTop;
}

void moveToTop(EditorState& s) {
    s.currentLine = 1;
    s.topLine = 1;
}

void moveToEnd(EditorState& s) {
    s.currentLine = s.lineCount;
    s.topLine = std::max(1, s.lineCount - (TEXT_ROWS - 1));
}

void pageUp(EditorState& s) {
    s.currentLine = std::max(1, s.currentLine - PAGE_STEP);
    s.topLine = std::max(1, s.topLine - PAGE_STEP);
}

void pageDown(EditorState& s) {
    s.currentLine = std::min(s.currentLine + PAGE_STEP, s.lineCount);
    s.topLine = std::max(1, std::min(s.topLine + PAGE_STEP, s.lineCount - (TEXT_ROWS - 1)));
}

Text shownLine(const Text& line, int width) {
    const auto room = static_cast<std::size_t>(width);
    Text cells;
    for (std::size_t i = 0; i < line.size() && cells.size() <= room; ++i) {
        const auto code = static_cast<std::uint8_t>(line[i]);
        if (code == '\t')
            cells.append(TAB_WIDTH - cells.size() % TAB_WIDTH, ' ');
        else
            cells += actsOnPrint(code) ? static_cast<char>(PLACEHOLDER) : line[i];
    }
    return fitToWidth(cells, width);
}

namespace {

// Line `i` on screen row `row`, padded with blanks to column 80.
void drawLine(EditorContext& ed, int i, int row) {
    Console& c = ed.console;
    Text& text = ed.state.line(i);
    const Text cells = shownLine(text, SCREEN_COLUMNS);
    c.locate(row, 1);
    if (i == ed.state.currentLine)
        setHighlightColors(c, ed.settings);
    else
        setMenuColors(c, ed.settings);
    if (!text.empty())
        c.printText(cells);
    else
        text = " ";
    setMenuColors(c, ed.settings);
    c.printText(Text(SCREEN_COLUMNS - cells.size(), ' '));
}

}  // namespace

void redrawTextRows(EditorContext& ed) {
    Console& c = ed.console;
    const EditorState& s = ed.state;
    c.locate(25, 1);
    c.printText(Text(SCREEN_COLUMNS, ' '));
    setMenuColors(c, ed.settings);
    const int last = s.topLine + TEXT_ROWS - 1;
    for (int i = s.topLine; i <= last && i <= s.lineCount; ++i) drawLine(ed, i, 2 + i - s.topLine);
}

namespace {

constexpr int WHOLE_LINE_CELLS = 3 * SCREEN_COLUMNS;

// Rows 22..24: the current line's text when its row cuts it, else blanks.
Text wholeCurrentLine(const EditorState& s) {
    const bool shown = s.currentLine >= 1 && s.currentLine <= s.lineCount;
    Text cells = shown ? shownLine(s.line(s.currentLine), WHOLE_LINE_CELLS) : Text();
    if (cells.size() <= SCREEN_COLUMNS) cells.clear();
    return cells + Text(WHOLE_LINE_CELLS - cells.size(), ' ');
}

// Rows 18..21 of key help (or the LONG FILE banner), then rows 22..24.
void printHelpRows(EditorContext& ed) {
    Console& c = ed.console;
    c.locate(18, 1);
    setPromptColors(c, ed.settings);
    const std::array<Text, 13> pieces{
        ed.state.longFile == 1 ? edtext::LONG_FILE : edtext::EDIT_FUNCTIONS,
        charText(25),
        edtext::DOWN_HELP,
        charText(24),
        edtext::UP_HELP,
        Text(5, ' '),
        charText(26),
        edtext::SEARCH_DOWN_HELP,
        Text(5, ' '),
        charText(27),
        edtext::SEARCH_UP_HELP,
        edtext::PAGE_HELP,
        edtext::QUIT_HELP,
    };
    for (const Text& piece : pieces) c.printText(piece);
    setMenuColors(c, ed.settings);
    c.printText(wholeCurrentLine(ed.state));
}

using Operation = void (*)(EditorContext&);

struct ExtendedKeyAction {
    int scanCode;
    Operation operation;
};

void beepIf(EditorContext& ed, bool hitEdge) {
    if (hitEdge) ed.console.beep();
}

// Backspace, Ins and Del: the keys that change the text.
bool changesText(const Text& key) {
    return key::codeOf(key) == control::BACKSPACE || key == key::ins || key == key::del;
}

const std::array<ExtendedKeyAction, 10> EXTENDED_KEY_ACTIONS{{
    {scan::DOWN, [](EditorContext& ed) { beepIf(ed, moveDown(ed.state)); }},
    {scan::UP, [](EditorContext& ed) { beepIf(ed, moveUp(ed.state)); }},
    {scan::LEFT, searchUp},
    {scan::RIGHT, searchDown},
    {scan::INS, insertOneLine},
    {scan::DEL, deleteLine},
    {scan::HOME, [](EditorContext& ed) { moveToTop(ed.state); }},
    {scan::END, [](EditorContext& ed) { moveToEnd(ed.state); }},
    {scan::PAGE_UP, [](EditorContext& ed) { pageUp(ed.state); }},
    {scan::PAGE_DOWN, [](EditorContext& ed) { pageDown(ed.state); }},
}};

// Runs the operation `key` names; false when it names none.
bool dispatch(EditorContext& ed, const Text& key) {
    // A long file is never written: an edit of it would be shown and then lost.
    if (ed.state.longFile == 1 && changesText(key)) {
        ed.console.beep();
        return true;
    }
    const int code = key::codeOf(key);
    if (code == control::BACKSPACE) {
        replaceLine(ed);
        return true;
    }
    if (code == control::ESCAPE) {
        saveAndQuit(ed);
        return true;
    }
    if (!key::isExtended(key)) return false;
    for (const auto& action : EXTENDED_KEY_ACTIONS) {
        if (key::scanOf(key) == action.scanCode) {
            action.operation(ed);
            return true;
        }
    }
    return false;
}

// Prints the help rows and waits for a key until one names an operation, then
// runs it. Escape saves and ends the program (unless the save cannot go on);
// any other key that names nothing only brings the help rows back. On a long
// file, which is never written, Backspace, Ins and Del only beep.
void runKeyLoop(EditorContext& ed) {
    do printHelpRows(ed);
    while (!dispatch(ed, pollKey(ed.console)));
}

[[noreturn]] void editLoop(EditorContext& ed) {
    EditorState& s = ed.state;
    for (;;) {
        redrawTextRows(ed);
        if (s.insertPending == INSERT_PENDING) {
            // Cleared before the insertion, so one request gives one pass.
            s.insertPending.clear();
            insertOneLine(ed);
        } else {
            runKeyLoop(ed);
        }
    }
}

}  // namespace

void runEditingScreen(EditorContext& ed) {
    setMenuColors(ed.console, ed.settings);
    ed.console.clearScreen();
    ed.state.currentLine = 1;
    ed.state.topLine = 1;
    try {
        editLoop(ed);
    } catch (const TerminalLost&) {
        saveOnHangUp(ed);
        // Rethrown after the rescue, so the caller still learns of the loss and this function does
        // not return.
        throw;
    }
}

}  // namespace kx
