#pragma once
// PC text colours as terminal attributes (SGR), sent as a diff against what
// the terminal was last told.
#include <cstdint>
#include <string>

namespace kx {

// How colours are sent: the terminal's 16 palette colours, the nearest
// entries of the 256-colour palette's fixed part (16..255), or exact RGB.
enum class ColorForm { Ansi16, Palette256, Truecolor };

// The form a terminal takes: COLORTERM=truecolor or 24bit asks for RGB; a TERM
// ending in -256color has the 256-colour palette; anything else (the Linux
// console, whose palette is the PC's) the 16 colours. Null means unset.
ColorForm colorFormFor(const char* term, const char* colorTerm);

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

// The 256-colour palette entry nearest to a PC colour, never 0..15 (those
// are the terminal's own, user-set palette).
int paletteIndex(int pcColor);

// Appends the SGR that takes the terminal from `sent` to `wanted` (nothing
// when they match) and records `wanted` as sent. `wanted` names real colours.
void appendSgr(std::string& out, SgrState& sent, const SgrState& wanted, ColorForm form);

// SGR 0: the terminal's default attribute.
inline constexpr const char* SGR_RESET = "\x1b[0m";

}  // namespace kx
