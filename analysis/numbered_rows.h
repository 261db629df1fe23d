#pragma once
// The rows "   12  text" that FORMAT and CODE show: the numbers SEARCH,
// ALPHABETIZE and CODE cite.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/result_table.h"

namespace kx {

// "   12  text": the number right-aligned in five columns, two blanks, the line.
std::string numberedRow(std::uint64_t line, const std::string& text);

// The rows of `lines` with their numbers; TSV columns line, text.
ResultTable numberedTable(std::string heading, const std::vector<std::string>& lines);

}  // namespace kx
