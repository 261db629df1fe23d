#pragma once
// Code page 437 glyphs on the terminal: UTF-8 for UTF-8 locales, ASCII
// look-alikes otherwise, and typed Unicode characters back to their codes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kx {

// The bytes that show the glyph of `code`: UTF-8 or one ASCII look-alike.
// Codes 1..31 and 127 are glyphs too; 0 shows as a blank.
std::string_view glyphBytes(std::uint8_t code, bool utf8);

// The code page 437 code of a typed character, for codes 128..255 only
// (the ASCII range arrives as bytes, and 1..31 would be control keys).
std::optional<std::uint8_t> codeOfCodePoint(char32_t codePoint);

}  // namespace kx
