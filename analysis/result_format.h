#pragma once
// Small formatting rules the results share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// 1204 -> "1 204": thousands set apart by blanks, as on row 1.
std::string groupedNumber(std::uint64_t n);
// Two decimals: 12.5 -> "12.50".
std::string twoDecimals(double value);
// `places` decimals; -0.0001 with 2 is "0.00"; "-" for what has no figure (infinite, not a number).
std::string decimals(double value, int places);
// `text` right-aligned in `width` characters (longer text is kept whole).
std::string rightAligned(std::string_view text, std::size_t width);
// A row of a table: the first cell left-aligned in `first` characters,
// each other cell right-aligned in its width.
std::string alignedRow(const std::vector<std::string>& cells, std::size_t first, const std::vector<std::size_t>& widths);
// `text` padded with blanks to `width` characters.
std::string leftAligned(std::string_view text, std::size_t width);
// Characters of UTF-8 text.
std::size_t characterCount(std::string_view text);
// "1 text" or "3 texts".
std::string textCount(std::size_t n);
// "1 segment", "2 segments".
std::string counted(std::uint64_t n, const std::string& what);

}  // namespace kx
