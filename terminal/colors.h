#pragma once
// PC text colours as terminal attributes (SGR), sent as a diff against what
// the terminal was last told.
#include <cstdint>
#include <string>

namespace kx {

// The attribute the terminal is set to; -1 is the terminal's own default
// colour, as after SGR 0.
struct SgrState {
    int text = -1;  // PC colour 0..15
    int back = -1;  // PC colour 0..15 (the border may be bright)
    bool blink = false;
    friend bool operator==(const SgrState&, const SgrState&) = default;
};

// The ANSI colour number of a PC colour: bits 0 and 2 swapped (BGR to RGB).
int ansiColor(int pcColor);

// The exact RGB value of a PC colour, as 0xRRGGBB.
std::uint32_t pcRgb(int pcColor);

// Appends the SGR that takes the terminal from `sent` to `wanted` (nothing
// when they match) and records `wanted` as sent. `wanted` names real colours.
void appendSgr(std::string& out, SgrState& sent, const SgrState& wanted, bool truecolor);

// SGR 0: the terminal's default attribute.
inline constexpr const char* SGR_RESET = "\x1b[0m";

}  // namespace kx
