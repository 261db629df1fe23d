#pragma once
// Text as the modules show it: Unicode (UTF-8) mapped to code page 437 cells,
// a character without a glyph shown as a block, rows cut to the screen.
#include <string>
#include <string_view>

#include "console/cells.h"
#include "console/text.h"

namespace kx {

inline constexpr char NO_GLYPH = static_cast<char>(254);      // ■

// One cell per code point: ASCII as itself, a tab as a blank, a typographic
// character as its look-alike (lookAlikeOf), another control character or
// one code page 437 lacks as NO_GLYPH. The caller normalises first.
Text cellsOfUtf8(std::string_view utf8);

}  // namespace kx
