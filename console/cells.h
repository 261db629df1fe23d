#pragma once
// Texts as rows of screen cells: one code page 437 code per cell, cut to the
// room they have.
#include "console/text.h"

namespace kx {

inline constexpr char CUT_MARK = static_cast<char>(175);  // » where a row goes on

// `cells` in at most `width` cells: a longer text keeps width-1 and ends in CUT_MARK.
Text fitToWidth(const Text& cells, int width);

}  // namespace kx
