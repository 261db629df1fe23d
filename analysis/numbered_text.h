#pragma once
// A text read whole for the viewer, each line with its number, and the rows
// "   12  text" that FORMAT and CODE show: the numbers SEARCH, ALPHABETIZE
// and CODE cite.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/module_context.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct NumberedLines {
    std::vector<std::string> lines;  // UTF-8; line n is lines[n - 1]
    TextForm form;
};

// Reads `text`, showing progress on row 1 past 0.2 s. A text that cannot be
// read, or a binary one, is said on the menu's entry rows, then the menu.
NumberedLines readNumberedLines(ModuleContext& ctx, const NamedText& text);

// "   12  text": the number right-aligned in five columns, two blanks, the line.
std::string numberedRow(std::uint64_t line, const std::string& text);

// The rows of `lines` with their numbers; TSV columns line, text.
ResultTable numberedTable(std::string heading, const std::vector<std::string>& lines);

}  // namespace kx
