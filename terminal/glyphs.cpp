/*
 * Maps each code to the bytes that show it, from two tables filled together on first use.
 * glyphBytes only picks a table and returns a view into it, so drawing a cell allocates nothing
 * here.
 */
#include "terminal/glyphs.h"

#include <array>
#include <string>

#include "console/code_page.h"
#include "console/utf8.h"

namespace kx {
namespace {

// One ASCII look-alike per code: codes 0..31, then 127..255.
constexpr std::string_view LOW_ASCII = " oo*****#o#oodd*><|!PS_|^v><L-^v";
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
// The second string starts at code 127, so code 255 reads index 128, its last.
static_assert(LOW_ASCII.size() == 32 && HIGH_ASCII.size() == 129);

struct GlyphTables {
    std::array<std::string, 256> utf8;
    std::array<char, 256> ascii{};
    GlyphTables() {
        for (int code = 0; code < 256; ++code) {
            auto c = static_cast<std::uint8_t>(code);
            utf8[c] = encodeUtf8(codePointOf(c));
            if (code < 32) ascii[c] = LOW_ASCII[c];
            else if (code < 127) ascii[c] = static_cast<char>(code);
            else ascii[c] = HIGH_ASCII[c - 127];
        }
    }
};

// Static storage keeps the returned views valid after the call, until the program's exit.
const GlyphTables& tables() {
    static const GlyphTables t;
    return t;
}

}  // namespace

std::string_view glyphBytes(std::uint8_t code, bool utf8) {
    const auto& t = tables();
    if (utf8) return t.utf8[code];
    return {&t.ascii[code], 1};
}

}  // namespace kx
