/*
 * Prints the fixed title texts at their places in the menu colours, then the key hint in the
 * prompt colours. It neither clears the screen nor draws the box, so the box has to be drawn
 * first, or it could cover the texts.
 */
#include "mainmenu/title_screen.h"

#include "settings/color_roles.h"

namespace kx {
namespace {

struct TitleLine {
    int row;
    int column;
    const char* text;
};

// The product name and the four credit lines; each ends by column 48.
constexpr TitleLine TITLE_LINES[] = {
    {4, 22, "KOVEX"},
    {5, 18, "Text Preparation and Analysis"},
    {6, 18, "Version 1.0"},
    {7, 10, "Copyright (c) 2026 The KOVEX Developers"},
    {8, 16, "A keyboard-driven text suite"},
};

}  // namespace

void drawTitleScreen(Console& console, const Settings& settings) {
    setMenuColors(console, settings);
    for (const auto& line : TITLE_LINES) {
        console.locate(line.row, line.column);
        console.printLine(line.text);
    }
    setPromptColors(console, settings);
    console.locate(11, 6);
    console.printLine(" Press Control Key and Highlighted Letter ");
    setMenuColors(console, settings);
}

}  // namespace kx
