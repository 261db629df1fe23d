/*
 * Turns PC colour numbers into SGR parameters in one of three forms and sends only what differs
 * from the last attribute. appendSgr gathers the text, background and blink changes, wraps them in
 * a single escape sequence and then updates the caller's SgrState. That state has to match what
 * the terminal really received, or a later change is wrongly left out.
 */
#include "terminal/colors.h"

#include <array>
#include <cstring>
#include <string_view>

namespace kx {
namespace {

constexpr std::array<std::uint32_t, 16> PC_PALETTE{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The nearest entries by RGB distance in the 6x6x6 cube (16..231) and the grey
// ramp (232..255), with 16 and 231 for pure black and white.
constexpr std::array<int, 16> PALETTE_256{16, 19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};

void appendRgb(std::string& params, int selector, int pcColor) {
    std::uint32_t rgb = pcRgb(pcColor);
    params += std::to_string(selector) + ";2;" + std::to_string(rgb >> 16) + ';' +
              std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
}

// Text 0..7 as 30..37 and 8..15 as 90..97; backgrounds likewise from 40 and 100.
void appendAnsi(std::string& params, bool background, int pcColor) {
    int base = background ? 40 : 30;
    // Bright colours start 60 higher and the low three bits pick the colour: text 12 gives 90 + 1
    // = 91.
    if (pcColor >= 8) base += 60;
    params += std::to_string(base + ansiColor(pcColor & 7));
}

void appendColor(std::string& params, bool background, int pcColor, ColorForm form) {
    if (!params.empty()) params += ';';
    int selector = background ? 48 : 38;
    switch (form) {
    case ColorForm::Truecolor: appendRgb(params, selector, pcColor); break;
    case ColorForm::Palette256: params += std::to_string(selector) + ";5;" + std::to_string(paletteIndex(pcColor)); break;
    case ColorForm::Ansi16: appendAnsi(params, background, pcColor); break;
    }
}

}  // namespace

ColorForm colorFormFor(const char* term, const char* colorTerm) {
    // COLORTERM is tested first, so it wins over a TERM ending in -256color; both spellings must
    // match exactly.
    if (colorTerm && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
        return ColorForm::Truecolor;
    if (term && std::string_view(term).ends_with("-256color")) return ColorForm::Palette256;
    return ColorForm::Ansi16;
}

int ansiColor(int pcColor) {
    // Bits 1 and 3 stay put, so 6 (binary 110) becomes 3 (011) and 1 becomes 4.
    return (pcColor & ~5) | ((pcColor & 1) << 2) | ((pcColor >> 2) & 1);
}

std::uint32_t pcRgb(int pcColor) { return PC_PALETTE[static_cast<std::size_t>(pcColor & 15)]; }

int paletteIndex(int pcColor) { return PALETTE_256[static_cast<std::size_t>(pcColor & 15)]; }

void appendSgr(std::string& out, SgrState& sent, const SgrState& wanted, ColorForm form) {
    std::string params;
    if (wanted.text != sent.text) appendColor(params, false, wanted.text, form);
    if (wanted.back != sent.back) appendColor(params, true, wanted.back, form);
    if (wanted.blink != sent.blink) {
        if (!params.empty()) params += ';';
        params += wanted.blink ? "5" : "25";
    }
    // Nothing differs. Without this return an empty ESC [ m would go out, which resets all
    // attributes.
    if (params.empty()) return;
    out += "\x1b[" + params + 'm';
    sent = wanted;
}

}  // namespace kx
