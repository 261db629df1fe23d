#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace kx {

namespace {

constexpr int LAST_SCROLL_ROW = 24;  // row 25 never scrolls

constexpr std::uint8_t BLANK = 32;
constexpr std::uint8_t BELL = 7;
constexpr std::uint8_t TAB = 9;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t HOME = 11;
constexpr std::uint8_t FORM_FEED = 12;
constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t CURSOR_RIGHT = 28;
constexpr std::uint8_t CURSOR_LEFT = 29;
constexpr std::uint8_t CURSOR_UP = 30;
constexpr std::uint8_t CURSOR_DOWN = 31;

// The codes below 32 that the print rules act on instead of printing.
constexpr std::uint32_t CONTROL_CODES = 1u << BELL | 1u << TAB | 1u << LINE_FEED | 1u << HOME | 1u << FORM_FEED |
                                        1u << CARRIAGE_RETURN | 1u << CURSOR_RIGHT | 1u << CURSOR_LEFT |
                                        1u << CURSOR_UP | 1u << CURSOR_DOWN;

// Eight bytes at a time while none is below 32 (the top bit of each byte of
// the mask marks one that is), then byte by byte.
std::size_t endOfPlainRun(const Text& text, std::size_t from) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t tops = 0x8080808080808080u;
    for (std::uint64_t word; from + sizeof word <= text.size(); from += sizeof word) {
        std::memcpy(&word, text.data() + from, sizeof word);
        if (((word - 32 * ones) & ~word & tops) != 0) break;
    }
    while (from < text.size() && !actsOnPrint(static_cast<std::uint8_t>(text[from]))) ++from;
    return from;
}

}  // namespace

bool actsOnPrint(std::uint8_t code) { return code < 32 && ((CONTROL_CODES >> code) & 1u) != 0; }

bool Screen::showsSameAs(const Screen& earlier) const {
    if (row_ != earlier.row_ || column_ != earlier.column_) return false;
    return revision_ == earlier.revision_ || (border_ == earlier.border_ && cells_ == earlier.cells_);
}

void Screen::clear() {
    const ScreenCell blank{BLANK, attribute_};
    for (auto& row : cells_)
        for (auto& cell : row) setCell(cell, blank);
    setCursor(1, 1);
    wrapPending_ = false;
}

void Screen::setAttribute(ColorAttribute attribute, int border) {
    attribute_ = attribute;
    if (border_ != border) {
        border_ = border;
        ++revision_;
    }
}

void Screen::locate(int row, int column) {
    setCursor(row, column);
    wrapPending_ = false;
}

void Screen::print(const Text& text) {
    if (text.empty()) return;
    const auto length = static_cast<int>(text.size());
    if (!wrapPending_ && length <= SCREEN_COLUMNS && column_ + length - 1 > SCREEN_COLUMNS) lineFeed();
    output(text);
}

void Screen::printWithoutFit(const Text& text) {
    if (!text.empty()) output(text);
}

void Screen::newLine() { output(Text(1, static_cast<char>(CARRIAGE_RETURN))); }

int Screen::takeBeeps() {
    const int beeps = beeps_;
    beeps_ = 0;
    return beeps;
}

// Does the held-back wrap, then each character in turn.
void Screen::output(const Text& text) {
    if (wrapPending_) {
        wrapPending_ = false;
        scrollUp();
        setCursor(LAST_SCROLL_ROW, 1);
    }
    std::size_t plainEnd = 0;  // where the run of plain characters at i ends
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= plainEnd) plainEnd = endOfPlainRun(text, i);
        // The output's last character may hold its wrap back: it goes by putChar.
        const std::size_t runEnd = std::min(plainEnd, text.size() - 1);
        if (row_ == LAST_SCROLL_ROW && runEnd > i + SCREEN_COLUMNS) {
            writeRunOnLastRow(text, i, runEnd);
            i = runEnd;
        }
        putChar(static_cast<std::uint8_t>(text[i]), i + 1 == text.size());
    }
}

// text[from, to), plain characters none of which ends the output, written
// from the cursor on row 24 as writeChar would write them one by one: every
// 80 cells scroll once. The scrolls are done at once and only the cells that
// stay in sight are written, so a long echo costs what it leaves on screen.
void Screen::writeRunOnLastRow(const Text& text, std::size_t from, std::size_t to) {
    constexpr std::size_t columns = SCREEN_COLUMNS;
    constexpr std::size_t rows = LAST_SCROLL_ROW;
    // Cells counted from column 1 of the cursor's row; every full row of them scrolls.
    const std::size_t start = static_cast<std::size_t>(column_ - 1);
    const std::size_t end = start + (to - from);
    const std::size_t scrolls = end / columns;
    scrollUp(static_cast<int>(std::min(scrolls, rows)));
    const std::size_t firstShownRow = scrolls >= rows ? scrolls - (rows - 1) : 0;
    for (std::size_t cell = std::max(start, firstShownRow * columns); cell < end; ++cell) {
        const std::size_t row = rows - 1 - (scrolls - cell / columns);
        setCell(cells_[row][cell % columns], ScreenCell{static_cast<std::uint8_t>(text[from + cell - start]), attribute_});
    }
    setCursor(LAST_SCROLL_ROW, static_cast<int>(end % columns) + 1);
}

void Screen::putChar(std::uint8_t code, bool last) {
    switch (code) {
    case BELL: ++beeps_; break;
    case TAB: tab(last); break;
    case LINE_FEED:
    case CARRIAGE_RETURN: lineFeed(); break;
    case HOME: setCursor(1, 1); break;
    case FORM_FEED: clear(); break;
    case CURSOR_RIGHT: cursorRight(); break;
    case CURSOR_LEFT: cursorLeft(); break;
    case CURSOR_UP:
        if (row_ > 1) setCursor(row_ - 1, column_);
        break;
    case CURSOR_DOWN:
        if (row_ < LAST_SCROLL_ROW) setCursor(row_ + 1, column_);
        break;
    default: writeChar(code, last);
    }
}

// Blanks up to the next of the columns 9, 17, ..., 81; only the last can wrap.
void Screen::tab(bool last) {
    const int stop = (column_ - 1) / TAB_WIDTH * TAB_WIDTH + TAB_WIDTH + 1;
    for (int column = column_; column < stop; ++column) writeChar(BLANK, last && column + 1 == stop);
}

// Writes at the cursor and steps right; past column 80 it wraps, holding the
// wrap back when the last character of an output lands on row 24 or 25.
void Screen::writeChar(std::uint8_t code, bool last) {
    setCell(cells_[row_ - 1][column_ - 1], ScreenCell{code, attribute_});
    if (column_ < SCREEN_COLUMNS) {
        setCursor(row_, column_ + 1);
    } else if (row_ < LAST_SCROLL_ROW) {
        setCursor(row_ + 1, 1);
    } else if (last) {
        wrapPending_ = true;
    } else {
        scrollUp();
        setCursor(LAST_SCROLL_ROW, 1);
    }
}

void Screen::lineFeed() {
    if (row_ < LAST_SCROLL_ROW) {
        setCursor(row_ + 1, 1);
    } else {
        scrollUp();
        setCursor(LAST_SCROLL_ROW, 1);
    }
}

void Screen::cursorRight() {
    if (column_ < SCREEN_COLUMNS)
        setCursor(row_, column_ + 1);
    else if (row_ < LAST_SCROLL_ROW)
        setCursor(row_ + 1, 1);
}

void Screen::cursorLeft() {
    if (column_ > 1)
        setCursor(row_, column_ - 1);
    else if (row_ > 1)
        setCursor(row_ - 1, SCREEN_COLUMNS);
}

// Rows 1..24 move up by `count` rows; the rows freed at the bottom become
// blanks in the current attribute.
void Screen::scrollUp(int count) {
    for (int row = 0; row + count < LAST_SCROLL_ROW; ++row)
        for (int column = 0; column < SCREEN_COLUMNS; ++column)
            setCell(cells_[row][column], cells_[row + count][column]);
    const ScreenCell blank{BLANK, attribute_};
    for (int row = std::max(0, LAST_SCROLL_ROW - count); row < LAST_SCROLL_ROW; ++row)
        for (auto& cell : cells_[row]) setCell(cell, blank);
}

void Screen::setCursor(int row, int column) {
    row_ = row;
    column_ = column;
}

void Screen::setCell(ScreenCell& cell, ScreenCell value) {
    if (cell == value) return;
    cell = value;
    ++revision_;
}

}  // namespace kx
