#pragma once
// The bytes that bring a terminal from what it shows to the cell model. Pure:
// takes the model and a shadow of what was sent, returns the bytes to write.
#include <array>
#include <string>

#include "console/screen.h"
#include "terminal/colors.h"

namespace kx {

struct TerminalSize {
    int rows = SCREEN_ROWS;
    int columns = SCREEN_COLUMNS;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct TerminalTraits {
    bool utf8 = true;  // glyphs as UTF-8, else ASCII look-alikes
    ColorForm colors = ColorForm::Ansi16;
};

// What the terminal shows as far as the renderer knows.
struct ShownScreen {
    bool valid = false;  // false: the next frame repaints everything
    std::array<std::array<ScreenCell, SCREEN_COLUMNS>, SCREEN_ROWS> cells{};
    int border = -1;
    SgrState sgr;
    int cursorRow = 0;  // 0: position unknown
    int cursorColumn = 0;
};

// The border is painted up to this size, whatever the terminal reports, so a
// frame's bytes and memory stay bounded.
inline constexpr TerminalSize MAX_PAINTED_SIZE{256, 512};

// The sequence that puts the cursor at (row, column).
std::string cursorTo(int row, int column);

// The 80x25 screen sits top-left; a larger terminal shows the border colour
// right of column 80 and below row 25 (up to MAX_PAINTED_SIZE), a smaller one
// what fits. Updates `shown`.
std::string renderFrame(const Screen& screen, ShownScreen& shown, TerminalSize size, TerminalTraits traits);

}  // namespace kx
