#pragma once
// Code page 437, the programs' character set, against Unicode.
#include <cstdint>
#include <optional>

namespace kx {

// The Unicode code point of the glyph of `code`. Codes 1..31 and 127 are
// glyphs too; 0 is a blank.
char32_t codePointOf(std::uint8_t code);

// The code page 437 code of a character, for codes 128..255 only (the ASCII
// range stands for itself, and 1..31 would be control keys).
std::optional<std::uint8_t> codeOfCodePoint(char32_t codePoint);

// The code shown, one cell, for a common typographic character that code
// page 437 lacks: ' for ’ and ‘, " for “ and ”, - for – and —, . for …,
// · for •. Nothing for any other.
std::optional<std::uint8_t> lookAlikeOf(char32_t codePoint);


}  // namespace kx
