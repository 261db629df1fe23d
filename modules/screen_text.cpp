/*
 * Turns UTF-8 into one-byte screen cells, decoding one code point at a time and giving each
 * exactly one cell.
 */
#include "modules/screen_text.h"

#include "console/code_page.h"
#include "console/utf8.h"

namespace kx {
namespace {

char cellOf(char32_t cp) {
    if (cp == '\t') return ' ';
    if (cp < 32 || cp == 127) return NO_GLYPH;
    if (cp < 128) return static_cast<char>(cp);
    auto code = codeOfCodePoint(cp);
    // A look-alike is tried only where the exact character has no code of its own.
    if (!code) code = lookAlikeOf(cp);
    return code ? static_cast<char>(*code) : NO_GLYPH;
}

}  // namespace

Text cellsOfUtf8(std::string_view utf8) {
    Text cells;
    cells.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = decodeUtf8(utf8.substr(at));
        cells += cellOf(step.codePoint);
        at += static_cast<std::size_t>(step.length);
    }
    return cells;
}

}  // namespace kx
