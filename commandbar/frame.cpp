// The frame with the command bar, the menu box and the work-area clear.
#include "commandbar/command_bar.h"
#include "commandbar/command_table.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

// Box pieces of code page 437; the casts are there because the codes lie above 127.
constexpr char DOUBLE_TOP_LEFT = static_cast<char>(201);
constexpr char DOUBLE_HORIZONTAL = static_cast<char>(205);
constexpr char DOUBLE_TOP_RIGHT = static_cast<char>(187);
constexpr char DOUBLE_VERTICAL = static_cast<char>(186);
constexpr char DOUBLE_TEE_LEFT = static_cast<char>(204);
constexpr char DOUBLE_TEE_RIGHT = static_cast<char>(185);
constexpr char DOUBLE_BOTTOM_LEFT = static_cast<char>(200);
constexpr char DOUBLE_BOTTOM_RIGHT = static_cast<char>(188);

// The result is inner + 2 wide: 78 gives a full 80-column row, 45 the 47 columns of the menu box.
Text ruled(char left, char fill, char right, int inner) {
    return left + Text(static_cast<std::size_t>(inner), fill) + right;
}

// Black on black, for painting blanks; the border keeps its configured colour.
void setBlack(Console& console, const Settings& settings) { console.setColor(0, 0, settings.borderColor); }

}  // namespace

void drawFrameAndBar(Console& console, const Settings& settings) {
    console.locate(1, 1);
    setControlKeyColors(console, settings);
    console.printLine(ruled(DOUBLE_TOP_LEFT, DOUBLE_HORIZONTAL, DOUBLE_TOP_RIGHT, 78));
    const Text wall = ruled(DOUBLE_VERTICAL, ' ', DOUBLE_VERTICAL, 78);
    for (int row = 2; row <= 21; ++row) {
        console.locate(row, 1);
        console.printText(wall);
    }
    // No locate here: the wall of row 21 fills its row, so these three 80-column strips run on
    // into rows 22, 23 and 24.
    console.printText(ruled(DOUBLE_TEE_LEFT, DOUBLE_HORIZONTAL, DOUBLE_TEE_RIGHT, 78));
    console.printText(wall);
    console.printText(ruled(DOUBLE_BOTTOM_LEFT, DOUBLE_HORIZONTAL, DOUBLE_BOTTOM_RIGHT, 78));
    console.locate(23, 6);
    for (const auto& entry : COMMAND_TABLE) {
        setPromptColors(console, settings);
        console.printText(entry.letter);
        setControlKeyColors(console, settings);
        console.printText(entry.rest);
    }
    console.locate(25, 1);
    setBlack(console, settings);
    console.printText(Text(80, ' '));
}

void drawMenuBox(Console& console, const Settings& settings) {
    setMenuColors(console, settings);
    console.locate(2, 3);
    console.printLine(ruled(DOUBLE_TOP_LEFT, DOUBLE_HORIZONTAL, DOUBLE_TOP_RIGHT, 45));
    const Text wall = ruled(DOUBLE_VERTICAL, ' ', DOUBLE_VERTICAL, 45);
    for (int i = 1; i <= 18; ++i) {
        // Rows 3 to 20 get a wall in columns 3 to 49 and two black cells in 50 and 51 as a shadow;
        // the bottom edge later replaces the wall of row 20 but leaves its shadow.
        console.locate(i + 2, 3);
        console.printText(wall);
        setBlack(console, settings);
        console.printLine("  ");
        setMenuColors(console, settings);
    }
    console.locate(20, 3);
    console.printLine(ruled(DOUBLE_BOTTOM_LEFT, DOUBLE_HORIZONTAL, DOUBLE_BOTTOM_RIGHT, 45));
    // The lower shadow, set two columns to the right: 5 to 51, ending level with the side shadow.
    console.locate(21, 5);
    setBlack(console, settings);
    console.printLine(Text(47, ' '));
}

void clearWorkArea(Console& console, const Settings& settings) {
    setMenuColors(console, settings);
    console.locate(2, 1);
    // 1600 blanks are 20 rows of 80, rows 2 to 21, so the frame's side walls there go too.
    console.printLine(Text(1600, ' '));
}

}  // namespace kx
