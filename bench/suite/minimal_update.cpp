/*
 * Adds up what a repaint from one screen to another would cost in bytes, without writing any.
 * minimalUpdate walks the cells in reading order and keeps a model of the terminal: where its
 * cursor stands and which attribute was last sent. The helpers turn each difference from that
 * model into a length. The order matters, because a cell's charge depends on what the changed cell
 * before it left behind.
 */
#include "bench/suite/minimal_update.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/suite/utf8.h"

namespace kx::bench {
namespace {

constexpr std::size_t CSI_AND_FINAL = 3;  // ESC [ ... final

std::size_t digits(int value) { return std::to_string(value).size(); }

// Row 12 column 40 costs 3 + 2 + 1 + 2 = 8 bytes, row 12 column 1 only 3 + 2 = 5.
std::size_t cupBytes(int row, int column) {
    if (column == 1) return CSI_AND_FINAL + (row == 1 ? 0 : digits(row));
    return CSI_AND_FINAL + digits(row) + 1 + digits(column);
}

// The SGR parameter that sets a colour: 2 characters for 0..15 (3 for a
// bright background), 38;5;N or 48;5;N for the rest of the palette.
std::size_t colorParameter(int color, bool background) {
    if (color == OTHER_COLOR) throw std::runtime_error("the minimum knows the 256-colour palette only");
    if (color >= 16) return 5 + digits(color);
    return background && color >= 8 ? 3 : 2;
}

// ESC [ p1 ; p2 ... m for parameters of these lengths; nothing for none.
std::size_t sgrOf(const std::vector<std::size_t>& parameters) {
    if (parameters.empty()) return 0;
    // One semicolon fewer than parameters: lengths 2 and 2 give 3 + 1 + 4 = 8, as in ESC [ 31;44
    // m.
    std::size_t bytes = CSI_AND_FINAL + parameters.size() - 1;
    for (std::size_t length : parameters) bytes += length;
    return bytes;
}

std::size_t changeOnly(const VtAttribute& from, const VtAttribute& to) {
    std::vector<std::size_t> parameters;
    if (from.text != to.text) parameters.push_back(colorParameter(to.text, false));
    if (from.back != to.back) parameters.push_back(colorParameter(to.back, true));
    if (from.blink != to.blink) parameters.push_back(to.blink ? 1 : 2);
    return sgrOf(parameters);
}

std::size_t resetThenSet(const VtAttribute& to) {
    std::vector<std::size_t> parameters{1};  // 0
    if (to.text != DEFAULT_COLOR) parameters.push_back(colorParameter(to.text, false));
    if (to.back != DEFAULT_COLOR) parameters.push_back(colorParameter(to.back, true));
    if (to.blink) parameters.push_back(1);
    return sgrOf(parameters);
}

std::size_t sgrBytes(const VtAttribute& from, const VtAttribute& to) {
    // Equal attributes must stop here: resetThenSet would throw on an OTHER_COLOR that both share.
    if (from == to) return 0;
    // When both colours and the blink go back to the default, changeOnly costs 3 + 2 + 6 = 11 and
    // the bare reset 4.
    return std::min(changeOnly(from, to), resetThenSet(to));
}

// Where the terminal's cursor stands; row 0 when no glyph can land without a move.
struct Place {
    int row = 0;
    int column = 0;
    bool wrapPending = false;
    friend bool operator==(const Place&, const Place&) = default;
};

// The cell the next glyph lands in.
Place landing(const Place& p) {
    if (!p.wrapPending) return p;
    // A glyph here would scroll the screen, so row 0, which matches no cell, forces a CUP.
    if (p.row == VT_ROWS) return {};
    return {p.row + 1, 1, false};
}

// A glyph in the last column leaves the cursor there; only the next glyph wraps.
Place after(int row, int column) {
    if (column < VT_COLUMNS) return {row, column + 1, false};
    return {row, column, true};
}

}  // namespace

UpdateCost minimalUpdate(const VtScreen& before, const VtScreen& afterScreen) {
    UpdateCost cost;
    Place cursor{before.cursorRow(), before.cursorColumn(), before.wrapPending()};
    VtAttribute sent = before.attribute();
    for (int row = 1; row <= VT_ROWS; ++row)
        for (int column = 1; column <= VT_COLUMNS; ++column) {
            const VtCell& cell = afterScreen.cell(row, column);
            if (cell == before.cell(row, column)) continue;
            // A run starts where the left neighbour is unchanged, and afresh on each row, even if
            // no CUP is needed to get there.
            if (column == 1 || afterScreen.cell(row, column - 1) == before.cell(row, column - 1)) ++cost.runs;
            // Inside a run the cursor already stands right. A change that goes on from the last
            // column to column 1 of the next row needs no CUP either.
            if (landing(cursor) != Place{row, column, false}) cost.bytes += cupBytes(row, column);
            cost.bytes += sgrBytes(sent, cell.attribute);
            sent = cell.attribute;
            cost.bytes += utf8(cell.glyph).size();
            ++cost.changedCells;
            cursor = after(row, column);
        }
    const Place final{afterScreen.cursorRow(), afterScreen.cursorColumn(), afterScreen.wrapPending()};
    // The pending wrap is compared too, so the same row and column can still cost a CUP.
    if (cursor != final) cost.bytes += cupBytes(final.row, final.column);
    return cost;
}

}  // namespace kx::bench
