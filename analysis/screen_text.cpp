/*
 * Turns UTF-8 into one-byte cells of the screen's code page and back, and cuts cells to a width.
 * cellsOfUtf8 makes one cell of each code point, so the length of a Text is its width, which the
 * two fitting functions rely on. A character without a code becomes NO_GLYPH, so the way back
 * cannot restore it.
 */
#include "analysis/screen_text.h"

#include "console/code_page.h"

namespace kx {
namespace {

// The next code point of `s` from `at`, which moves past it; an invalid
// byte stands for itself as one unknown character.
char32_t nextCodePoint(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    // The lead's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
    // such as 0xA9 gives 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > s.size()) {
        ++at;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    // For C3 A9 the mask is 0x1F and leaves 3; the loop then makes 3 << 6 | 0x29 = 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next >> 6) != 2) {
            // Only the lead is passed over: the byte that broke the sequence may start a character
            // of its own.
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return cp;
}

char cellOf(char32_t cp) {
    if (cp == '\t') return ' ';
    if (cp < 32 || cp == 127) return NO_GLYPH;
    if (cp < 128) return static_cast<char>(cp);
    const auto code = codeOfCodePoint(cp);
    return code ? static_cast<char>(*code) : NO_GLYPH;
}

}  // namespace

Text cellsOfUtf8(std::string_view utf8) {
    Text cells;
    cells.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) cells += cellOf(nextCodePoint(utf8, at));
    return cells;
}

std::string utf8OfCells(const Text& cells) {
    std::string utf8;
    utf8.reserve(cells.size());
    for (char c : cells) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 128)
            utf8 += c;
        else
            utf8 += encodeUtf8(codePointOf(code));
    }
    return utf8;
}

Text fitToWidth(const Text& cells, int width) {
    const auto w = static_cast<std::size_t>(width);
    if (cells.size() <= w) return cells;
    // The mark takes the last cell: ten cells at width 8 keep seven. The width must be at least 1.
    return cells.substr(0, w - 1) + CUT_MARK;
}

Text fitFromLeft(const Text& cells, int width) {
    const auto w = static_cast<std::size_t>(width);
    if (cells.size() <= w) return cells;
    return LEFT_CUT_MARK + cells.substr(cells.size() - (w - 1));
}

}  // namespace kx
