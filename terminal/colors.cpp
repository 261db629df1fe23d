#include "terminal/colors.h"

#include <array>

namespace kx {
namespace {

constexpr std::array<std::uint32_t, 16> PC_PALETTE{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void appendRgb(std::string& params, int selector, int pcColor) {
    std::uint32_t rgb = pcRgb(pcColor);
    params += std::to_string(selector) + ";2;" + std::to_string(rgb >> 16) + ';' +
              std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
}

// Text 0..7 as 30..37 and 8..15 as 90..97; backgrounds likewise from 40 and 100.
void appendColor(std::string& params, bool background, int pcColor, bool truecolor) {
    if (!params.empty()) params += ';';
    if (truecolor) {
        appendRgb(params, background ? 48 : 38, pcColor);
        return;
    }
    int base = background ? 40 : 30;
    if (pcColor >= 8) base += 60;
    params += std::to_string(base + ansiColor(pcColor & 7));
}

}  // namespace

int ansiColor(int pcColor) {
    return (pcColor & ~5) | ((pcColor & 1) << 2) | ((pcColor >> 2) & 1);
}

std::uint32_t pcRgb(int pcColor) { return PC_PALETTE[static_cast<std::size_t>(pcColor & 15)]; }

void appendSgr(std::string& out, SgrState& sent, const SgrState& wanted, bool truecolor) {
    std::string params;
    if (wanted.text != sent.text) appendColor(params, false, wanted.text, truecolor);
    if (wanted.back != sent.back) appendColor(params, true, wanted.back, truecolor);
    if (wanted.blink != sent.blink) {
        if (!params.empty()) params += ';';
        params += wanted.blink ? "5" : "25";
    }
    if (params.empty()) return;
    out += "\x1b[" + params + 'm';
    sent = wanted;
}

}  // namespace kx
