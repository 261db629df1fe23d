// The screen handed from a program to the module it transfers to.
#include <string_view>

#include "console/screen.h"

namespace kx {
namespace {

constexpr std::string_view STATE_TAG = "kx1:";
constexpr std::size_t CELL_BYTES = 2 * SCREEN_ROWS * SCREEN_COLUMNS;
// Cells take two bytes, code then packed attribute: 2 * 25 * 80 = 4000. Current attribute, border,
// row, column and wrap flag add five, so a state is 4009 bytes with its tag.
constexpr std::size_t STATE_BYTES = CELL_BYTES + 5;

// Text colour goes in bits 0..3, background in 4..6, blink in 7: text 7 on back 1, blinking, gives
// 0x97. A text colour above 15 would spill into the background bits.
std::uint8_t attributeByte(ColorAttribute a) {
    return static_cast<std::uint8_t>(a.text | (a.back << 4) | (a.blink ? 0x80 : 0));
}

ColorAttribute attributeFrom(std::uint8_t byte) {
    return {static_cast<std::uint8_t>(byte & 0x0f), static_cast<std::uint8_t>((byte >> 4) & 0x07), (byte & 0x80) != 0};
}

std::optional<std::basic_string<std::uint8_t>> bytesFrom(const Text& state) {
    // The size must match exactly, which keeps the fixed-offset reads in fromStateText inside the
    // bytes.
    if (state.size() != STATE_TAG.size() + STATE_BYTES || state.compare(0, STATE_TAG.size(), STATE_TAG) != 0)
        return std::nullopt;
    return std::basic_string<std::uint8_t>(state.begin() + static_cast<std::ptrdiff_t>(STATE_TAG.size()), state.end());
}

}  // namespace

Text Screen::stateText() const {
    std::basic_string<std::uint8_t> bytes;
    for (const auto& row : cells_)
        for (const auto& cell : row) {
            bytes.push_back(cell.code);
            bytes.push_back(attributeByte(cell.attribute));
        }
    // fromStateText reads these five in the same order, so a change here needs its twin there.
    bytes.push_back(attributeByte(attribute_));
    bytes.push_back(static_cast<std::uint8_t>(border_));
    bytes.push_back(static_cast<std::uint8_t>(row_));
    bytes.push_back(static_cast<std::uint8_t>(column_));
    bytes.push_back(wrapPending_ ? 1 : 0);
    return Text(STATE_TAG) + Text(bytes.begin(), bytes.end());
}

std::optional<Screen> Screen::fromStateText(const Text& state) {
    const auto bytes = bytesFrom(state);
    if (!bytes) return std::nullopt;
    Screen screen;
    std::size_t at = 0;
    for (auto& row : screen.cells_)
        for (auto& cell : row) {
            cell = ScreenCell{(*bytes)[at], attributeFrom((*bytes)[at + 1])};
            at += 2;
        }
    // `at` is 4000 here. The byte at `at` itself is the attribute, which needs no range check
    // because attributeFrom takes any byte.
    const int border = (*bytes)[at + 1];
    const int row = (*bytes)[at + 2];
    const int column = (*bytes)[at + 3];
    const int wrap = (*bytes)[at + 4];
    // A wrap is held back only after the last column of row 24 or 25.
    const bool wrapHeldThere = row >= SCREEN_ROWS - 1 && column == SCREEN_COLUMNS;
    if (border > 15 || row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS || wrap > 1 ||
        (wrap == 1 && !wrapHeldThere))
        return std::nullopt;
    screen.attribute_ = attributeFrom((*bytes)[at]);
    screen.border_ = border;
    screen.row_ = row;
    screen.column_ = column;
    screen.wrapPending_ = wrap == 1;
    // beeps_ and revision_ are not carried over and start at 0.
    return screen;
}

}  // namespace kx
