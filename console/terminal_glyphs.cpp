/*
 * Turns a code page 437 code into the bytes that draw it, and a Unicode character back into its
 * code. Two pairs of constant tables cover the codes outside printable ASCII, which stands for
 * itself. From them GlyphTables works out the bytes of all 256 codes once, on the first request,
 * and glyphBytes then hands out views into that one object. The way back skips it and searches
 * HIGH_GLYPHS directly.
 */
#include "console/terminal_glyphs.h"

#include <array>
#include <string>

namespace kx {
namespace {

// Unicode code points of code page 437, codes 0..31 and 127..255.
constexpr std::array<char32_t, 32> LOW_GLYPHS{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The index is the code less 127: entry 0 is code 127, entry 1 is code 128 (U+00C7) and entry 128
// is code 255.
constexpr std::array<char32_t, 129> HIGH_GLYPHS{
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// One ASCII look-alike per code: codes 0..31, then 127..255.
constexpr std::string_view LOW_ASCII = " oo*****#o#oodd*><|!PS_|^v><L-^v";
// The pieces join into one string: one character for code 127, then eight rows of 16 for 128..255.
constexpr std::string_view HIGH_ASCII =
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
// A character too few or too many would shift the look-alikes after it, so the lengths are checked
// at compile time.
static_assert(LOW_ASCII.size() == 32 && HIGH_ASCII.size() == 129);

char32_t codePointOf(std::uint8_t code) {
    if (code < 32) return LOW_GLYPHS[code];
    if (code < 127) return code;
    return HIGH_GLYPHS[code - 127];
}

// Three bytes are enough because no glyph in the tables lies above U+FFFF. U+00C7 becomes C3 87,
// and U+2302 becomes E2 8C 82.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct GlyphTables {
    std::array<std::string, 256> utf8;
    std::array<char, 256> ascii{};
    GlyphTables() {
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // not end.
        for (int code = 0; code < 256; ++code) {
            auto c = static_cast<std::uint8_t>(code);
            utf8[c] = encodeUtf8(codePointOf(c));
            if (code < 32) ascii[c] = LOW_ASCII[c];
            else if (code < 127) ascii[c] = static_cast<char>(code);
            else ascii[c] = HIGH_ASCII[c - 127];
        }
    }
};

const GlyphTables& tables() {
    // Built on the first call and kept until the program exits, so the views glyphBytes returns
    // stay valid.
    static const GlyphTables t;
    return t;
}

}  // namespace

std::string_view glyphBytes(std::uint8_t code, bool utf8) {
    const auto& t = tables();
    if (utf8) return t.utf8[code];
    return {&t.ascii[code], 1};
}

std::optional<std::uint8_t> codeOfCodePoint(char32_t codePoint) {
    // Starts at 128, so U+2302, the glyph of code 127, gives nothing.
    for (int code = 128; code < 256; ++code)
        if (HIGH_GLYPHS[code - 127] == codePoint) return static_cast<std::uint8_t>(code);
    return std::nullopt;
}

}  // namespace kx
