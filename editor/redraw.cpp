/*
 * Paints the text rows and the help rows from the state. Only the first row of each block is
 * placed with locate; the rest follow from how much is printed, so the padding and the piece
 * lengths decide where later rows land.
 */
#include "editor/redraw.h"

#include <array>

#include "editor/editor_texts.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

void drawLine(EditorContext& ed, int i) {
    Console& c = ed.console;
    Text& text = ed.state.line(i);
    if (i == ed.state.currentLine)
        setHighlightColors(c, ed.settings);
    else
        setMenuColors(c, ed.settings);
    // An empty line prints nothing but is stored as one blank, so the padding below counts one
    // character and comes to 78 blanks. writeLines later writes such a line as an empty one.
    if (!text.empty())
        c.printText(text);
    else
        text = " ";
    // The colours go back before the padding, so the highlight ends with the text.
    setMenuColors(c, ed.settings);
    // A line of 80 or more characters fills its rows; the next one follows it directly.
    if (text.size() < SCREEN_COLUMNS) c.printLine(Text(SCREEN_COLUMNS - 1 - text.size(), ' '));
}

}  // namespace

void redrawTextRows(EditorContext& ed) {
    Console& c = ed.console;
    const EditorState& s = ed.state;
    c.locate(25, 1);
    c.printText(Text(SCREEN_COLUMNS, ' '));
    setMenuColors(c, ed.settings);
    c.locate(2, 1);
    const int last = s.topLine + TEXT_ROWS - 1;
    for (int i = s.topLine; i <= last && i <= s.lineCount; ++i) drawLine(ed, i);
}

void printHelpRows(EditorContext& ed) {
    Console& c = ed.console;
    c.locate(18, 1);
    setPromptColors(c, ed.settings);
    // The pieces must add up to four full rows; the three blank rows printed after them then start
    // on row 22.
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
    c.printText(Text(3 * SCREEN_COLUMNS, ' '));
}

}  // namespace kx
