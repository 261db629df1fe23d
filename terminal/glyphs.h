#pragma once
// Code page 437 glyphs on the terminal: UTF-8 for UTF-8 locales, ASCII
// look-alikes otherwise, and typed Unicode characters back to their codes.
#include <cstdint>
#include <string_view>

#include "console/code_page.h"

namespace kx {

// The bytes that show the glyph of `code`: UTF-8 or one ASCII look-alike.
// Codes 1..31 and 127 are glyphs too; 0 shows as a blank.
std::string_view glyphBytes(std::uint8_t code, bool utf8);

}  // namespace kx
