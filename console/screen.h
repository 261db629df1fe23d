#pragma once
// The 25 x 80 cell model and its print rules. Pure: no terminal, no I/O.
#include <array>
#include <cstdint>
#include <optional>

#include "console/text.h"

namespace kx {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLUMNS = 80;
constexpr int TAB_WIDTH = 8;  // tab stops at columns 9, 17, ...

// A code below 32 that the print rules act on (a tab, a line feed, a bell,
// the cursor keys, ...) instead of printing its glyph.
bool actsOnPrint(std::uint8_t code);

struct ColorAttribute {
    std::uint8_t text = 7;  // 0..15
    std::uint8_t back = 0;  // 0..7
    bool blink = false;
    friend bool operator==(const ColorAttribute&, const ColorAttribute&) = default;
};

struct ScreenCell {
    std::uint8_t code = 32;  // code page 437
    ColorAttribute attribute;
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

class Screen {
public:
    // Rows and columns are 1-based.
    const ScreenCell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    ColorAttribute currentAttribute() const { return attribute_; }
    int borderColor() const { return border_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool wrapPending() const { return wrapPending_; }

    // Bumped whenever a cell's code or attribute, or the border, actually
    // changes; rewriting identical cells and moving the cursor leave it alone.
    std::uint64_t revision() const { return revision_; }
    // True when cells, border and cursor are as in `earlier`, a copy of this
    // screen taken before: changes undone since then do not count.
    bool showsSameAs(const Screen& earlier) const;

    void clear();
    void setAttribute(ColorAttribute attribute, int border);
    void locate(int row, int column);  // callers validate the range
    void print(const Text& text);      // the print rules: fit rule, controls, wrap, scroll
    void printWithoutFit(const Text& text);  // the same without the fit rule
    void newLine();

    // Beeps asked for by code 7 since the last call.
    int takeBeeps();

    // Cells, attribute, border, cursor and wrapPending as one text of bytes,
    // for a module started by a transfer to take over.
    Text stateText() const;
    // The screen that stateText gave, or nothing for any other text.
    static std::optional<Screen> fromStateText(const Text& state);

private:
    void output(const Text& text);
    void writeRunOnLastRow(const Text& text, std::size_t from, std::size_t to);
    void putChar(std::uint8_t code, bool last);
    void tab(bool last);
    void writeChar(std::uint8_t code, bool last);
    void lineFeed();
    void cursorRight();
    void cursorLeft();
    void scrollUp(int count = 1);
    void setCursor(int row, int column);
    void setCell(ScreenCell& cell, ScreenCell value);

    std::array<std::array<ScreenCell, SCREEN_COLUMNS>, SCREEN_ROWS> cells_{};
    ColorAttribute attribute_{};
    int border_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    int beeps_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace kx
