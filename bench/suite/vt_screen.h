#pragma once
// What a terminal shows after the bytes a program wrote: a small model of an
// 80x25 xterm that knows the sequences the suite sends (cursor position, SGR
// colours, erase) and passes over the rest.
#include <array>
#include <string>
#include <string_view>

namespace kx::bench {

constexpr int VT_ROWS = 25;
constexpr int VT_COLUMNS = 80;

// Colours as the terminal's palette numbers: 0..255, or DEFAULT_COLOR.
constexpr int DEFAULT_COLOR = -1;
// An RGB colour, which the suite does not send with COLORTERM unset.
constexpr int OTHER_COLOR = -2;

struct VtAttribute {
    int text = DEFAULT_COLOR;
    int back = DEFAULT_COLOR;
    bool blink = false;
    friend bool operator==(const VtAttribute&, const VtAttribute&) = default;
};

struct VtCell {
    char32_t glyph = U' ';
    VtAttribute attribute;
    friend bool operator==(const VtCell&, const VtCell&) = default;
};

class VtScreen {
public:
    void feed(std::string_view bytes);

    // Rows and columns are 1-based.
    const VtCell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The glyphs of a row as UTF-8.
    std::string rowText(int row) const;
    // True when `text` stands within one row.
    bool shows(const std::string& text) const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // The cursor sits in the last column with the next glyph due on the next row.
    bool wrapPending() const { return wrapPending_; }
    VtAttribute attribute() const { return attribute_; }

private:
    void byte(unsigned char b);
    void control(unsigned char b);
    void glyph(char32_t code);
    void sequence(char final);
    void selectGraphics();
    void erase(int row, int fromColumn, int toColumn);
    void lineFeed();
    void moveTo(int row, int column);

    enum class State { Ground, Escape, Csi, String, StringEscape };
    State state_ = State::Ground;
    std::string parameters_;
    char32_t pending_ = 0;  // a UTF-8 character being read
    int continuationBytes_ = 0;

    std::array<std::array<VtCell, VT_COLUMNS>, VT_ROWS> cells_{};
    VtAttribute attribute_;
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
};

}  // namespace kx::bench
