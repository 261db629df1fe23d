/*
 * Turns a program's output bytes into the grid of cells a terminal would show. Bytes pass one at a
 * time through a state machine that separates escape sequences, strings, control codes and UTF-8
 * characters; whatever is complete then moves the cursor, changes the colours or fills cells.
 * Parser state, cursor, attribute and pending wrap last between calls, so output may be cut
 * anywhere, even inside a sequence or a character.
 */
#include "bench/suite/vt_screen.h"

#include <algorithm>
#include <vector>

#include "bench/suite/utf8.h"

namespace kx::bench {
namespace {

constexpr unsigned char ESC = 0x1b;
constexpr int TAB_WIDTH = 8;

// CSI parameters; an empty one is 0.
std::vector<int> numbers(const std::string& parameters) {
    // Starting with one 0 means the list is never empty, so callers may read the first value
    // unchecked; "12;" gives 12 and 0.
    std::vector<int> values{0};
    for (char c : parameters) {
        if (c == ';')
            values.push_back(0);
        else if (c >= '0' && c <= '9')
            values.back() = values.back() * 10 + (c - '0');
    }
    return values;
}

int atLeastOne(int value) { return std::max(value, 1); }

// The colour of an extended SGR colour (38 or 48) starting at `i`; moves `i`
// to its last parameter.
int extendedColor(const std::vector<int>& p, std::size_t& i) {
    if (i + 2 < p.size() && p[i + 1] == 5) {
        i += 2;
        return p[i] <= 255 ? p[i] : OTHER_COLOR;
    }
    // Steps over the red, green and blue values, which the caller would otherwise read as codes of
    // their own, such as a 5 as blink; a cut-short list stops at its last parameter.
    if (i + 1 < p.size() && p[i + 1] == 2) i = std::min(i + 4, p.size() - 1);
    return OTHER_COLOR;
}

}  // namespace

void VtScreen::feed(std::string_view bytes) {
    for (char b : bytes) byte(static_cast<unsigned char>(b));
}

void VtScreen::byte(unsigned char b) {
    switch (state_) {
    case State::Escape:
        if (b == '[') {
            state_ = State::Csi;
            parameters_.clear();
        } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
            state_ = State::String;
        } else if (b < 0x20 || b > 0x2f) {  // intermediates (ESC ( B) wait for their final byte
            state_ = State::Ground;
        }
        return;
    case State::Csi:
        if (b >= 0x40 && b <= 0x7e) {
            state_ = State::Ground;
            sequence(static_cast<char>(b));
        } else {
            parameters_ += static_cast<char>(b);
        }
        return;
    case State::String:  // OSC, DCS and the like end with BEL or ESC backslash
        if (b == 0x07) state_ = State::Ground;
        // An ESC may be the first half of the terminator, so the next byte decides whether the
        // string ends or goes on.
        if (b == ESC) state_ = State::StringEscape;
        return;
    case State::StringEscape:
        state_ = b == '\\' ? State::Ground : State::String;
        return;
    case State::Ground:
        break;
    }
    if (continuationBytes_ > 0 && (b & 0xc0) == 0x80) {
        pending_ = (pending_ << 6) | (b & 0x3f);
        if (--continuationBytes_ == 0) glyph(pending_);
        return;
    }
    // Any other byte drops a half-read character without showing it, and is then handled on its
    // own.
    continuationBytes_ = 0;
    if (b == ESC) {
        state_ = State::Escape;
    } else if (b < 0x20 || b == 0x7f) {
        control(b);
    } else if (b < 0x80) {
        glyph(b);
    } else {
        const int more = utf8ContinuationBytes(b);
        if (more == 0) {
            glyph(U'\uFFFD');
            return;
        }
        continuationBytes_ = more;
        // Keeps the lead byte's payload bits: E2 82 AC starts as 2, grows to 0x82 and ends as
        // U+20AC.
        pending_ = b & (0x3f >> more);
    }
}

void VtScreen::control(unsigned char b) {
    switch (b) {
    case '\r':
        moveTo(row_, 1);
        break;
    case '\n':
        lineFeed();
        break;
    case '\b':
        moveTo(row_, column_ - 1);
        break;
    case '\t':
        // Stops stand at columns 9, 17 and so on: column 1 goes to 9, 9 to 17, and from 73 on the
        // result is held at 80.
        moveTo(row_, std::min(VT_COLUMNS, (column_ - 1) / TAB_WIDTH * TAB_WIDTH + TAB_WIDTH + 1));
        break;
    default:  // the bell and the rest change nothing on the screen
        break;
    }
}

void VtScreen::glyph(char32_t code) {
    // A glyph in column 80 leaves the cursor there; the wrap waits for the next glyph, so filling
    // the last row does not scroll by itself.
    if (wrapPending_) {
        column_ = 1;
        lineFeed();
    }
    cells_[row_ - 1][column_ - 1] = {code, attribute_};
    if (column_ == VT_COLUMNS)
        wrapPending_ = true;
    else
        ++column_;
}

void VtScreen::sequence(char final) {
    if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;  // private modes
    const std::vector<int> p = numbers(parameters_);
    const int first = p[0];
    const int second = p.size() > 1 ? p[1] : 0;
    switch (final) {
    case 'H':
    case 'f':
        moveTo(atLeastOne(first), atLeastOne(second));
        break;
    case 'A':
        moveTo(row_ - atLeastOne(first), column_);
        break;
    case 'B':
        moveTo(row_ + atLeastOne(first), column_);
        break;
    case 'C':
        moveTo(row_, column_ + atLeastOne(first));
        break;
    case 'D':
        moveTo(row_, column_ - atLeastOne(first));
        break;
    case 'G':
        moveTo(row_, atLeastOne(first));
        break;
    case 'd':
        moveTo(atLeastOne(first), column_);
        break;
    case 'J':
        // 0 clears from the cursor to the end, 1 from the start through the cursor, other values
        // everything. The cursor's own row is done here, the whole rows in the loop.
        if (first != 1) erase(row_, column_, VT_COLUMNS);
        if (first != 0) erase(row_, 1, column_);
        for (int row = 1; row <= VT_ROWS; ++row)
            if ((first != 1 && row > row_) || (first != 0 && row < row_)) erase(row, 1, VT_COLUMNS);
        break;
    case 'K':
        erase(row_, first == 0 ? column_ : 1, first == 1 ? column_ : VT_COLUMNS);
        break;
    case 'm':
        selectGraphics();
        break;
    default:
        break;
    }
}

void VtScreen::selectGraphics() {
    const std::vector<int> p = numbers(parameters_);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        // Codes apply from left to right; a bare ESC [ m arrives as a single 0 and resets
        // everything.
        if (v == 0) attribute_ = {};
        else if (v == 5) attribute_.blink = true;
        else if (v == 25) attribute_.blink = false;
        else if (v >= 30 && v <= 37) attribute_.text = v - 30;
        else if (v >= 90 && v <= 97) attribute_.text = v - 90 + 8;
        else if (v == 39) attribute_.text = DEFAULT_COLOR;
        else if (v >= 40 && v <= 47) attribute_.back = v - 40;
        else if (v >= 100 && v <= 107) attribute_.back = v - 100 + 8;
        else if (v == 49) attribute_.back = DEFAULT_COLOR;
        else if (v == 38) attribute_.text = extendedColor(p, i);
        else if (v == 48) attribute_.back = extendedColor(p, i);
    }
}

// Erased cells take the current background, as xterm's do.
void VtScreen::erase(int row, int fromColumn, int toColumn) {
    for (int column = fromColumn; column <= toColumn; ++column)
        cells_[row - 1][column - 1] = {U' ', {DEFAULT_COLOR, attribute_.back, false}};
}

void VtScreen::lineFeed() {
    wrapPending_ = false;
    if (row_ < VT_ROWS) {
        ++row_;
        return;
    }
    // The top row comes round to the bottom, where its old cells are then erased.
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    erase(VT_ROWS, 1, VT_COLUMNS);
}

void VtScreen::moveTo(int row, int column) {
    // Callers may pass targets off the screen: a move up 5 from row 3 stops at row 1.
    row_ = std::clamp(row, 1, VT_ROWS);
    column_ = std::clamp(column, 1, VT_COLUMNS);
    wrapPending_ = false;
}

std::string VtScreen::rowText(int row) const {
    std::string text;
    for (const VtCell& cell : cells_[row - 1]) text += utf8(cell.glyph);
    return text;
}

bool VtScreen::shows(const std::string& text) const {
    // Rows are searched one by one, so text that wraps is not found; an empty text matches at once
    // in row 1.
    for (int row = 1; row <= VT_ROWS; ++row)
        if (rowText(row).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace kx::bench
