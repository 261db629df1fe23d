/*
 * Draws the two charts from which a user reads colour numbers before typing one. The colour chart
 * fills the screen with a grid, text colours going down and backgrounds across; the border chart
 * adds eight strips to a screen its caller has cleared. Both pass the current border colour with
 * each colour change, so drawing a chart leaves the border as it was.
 */
#include "options/color_charts.h"

#include "console/number_text.h"
#include "options/pc_colors.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// The sixteen text colours take rows 9 to 24, which leaves row 25 for the closing strip.
constexpr int CHART_TOP_ROW = 9;
constexpr int TEXT_COLORS = 16;
constexpr int BACK_COLORS = 8;
// Eight cells of 10 fill the 80 columns. Background 3 starts at column 31: six black blanks, then
// its two numbers in columns 37 to 40.
constexpr int CELL_WIDTH = 10;
constexpr int BLACK_CELL_PART = 6;

// Background b has its digit in column 10 * b + 9, above the sample part of its cell. Changing the
// cell width means respacing this text.
const Text RULER = "        0         1         2         3         4         5         6         7 ";
const Text DOUBLE_WALL(1, static_cast<char>(186));

void drawChartCell(Console& console, const Settings& settings, int text, int back) {
    console.locate(CHART_TOP_ROW + text, CELL_WIDTH * back + 1);
    console.setColor(BLACK, BLACK, settings.borderColor);
    console.printText(Text(BLACK_CELL_PART, ' '));
    console.setColor(text, back, settings.borderColor);
    console.printText(formatNumber2(text) + formatNumber2(back));
}

// Text colour t right-aligned in columns 1-3, then a blank.
void drawRowLabel(Console& console, const Settings& settings, int text) {
    console.locate(CHART_TOP_ROW + text, 1);
    console.setColor(BRIGHT_WHITE, LIGHT_GREY, settings.borderColor);
    console.printText(" " + formatNumber2(text) + " ");
}

}  // namespace

void drawColorChart(Console& console, const Settings& settings) {
    // Set before the clearing, so that the cleared screen takes the menu background.
    setMenuColors(console, settings);
    console.clearScreen();
    console.locate(5, 31);
    console.printText("BACKGROUND NUMBER");
    console.locate(6, 1);
    console.printText("TEXT");
    console.locate(7, 1);
    console.printText("NUMBER");
    console.locate(8, 1);
    console.setColor(BRIGHT_WHITE, settings.promptBackColor, settings.borderColor);
    console.printText(RULER);
    for (int text = 0; text < TEXT_COLORS; ++text) {
        for (int back = 0; back < BACK_COLORS; ++back) drawChartCell(console, settings, text, back);
        // Comes after the cells, because the black part of the first cell covers columns 1 to 6
        // and would wipe out the label.
        drawRowLabel(console, settings, text);
    }
    console.locate(25, 1);
    console.setColor(BRIGHT_WHITE, LIGHT_GREY, settings.borderColor);
    console.printText(Text(80, ' '));
}

void drawBorderChart(Console& console, const Settings& settings) {
    for (int color = 0; color < BACK_COLORS; ++color) {
        const int row = 7 + color;
        console.locate(row, 1);
        console.setColor(BRIGHT_WHITE, LIGHT_GREY, settings.borderColor);
        console.printText(DOUBLE_WALL);
        console.setColor(color, color, settings.borderColor);
        console.printText(Text(10, ' '));
        console.setColor(BRIGHT_WHITE, LIGHT_GREY, settings.borderColor);
        console.printText(DOUBLE_WALL);
        // Goes back into the finished strip, whose colour fills columns 2 to 11, and prints the
        // number over it.
        console.locate(row, 5);
        console.setColor(BRIGHT_WHITE, color, settings.borderColor);
        console.printNumber(color);
    }
}

}  // namespace kx
