#pragma once
// A text read whole for the viewer, each line with its number, and the rows
// "   12  text" that FORMAT and CODE show: the numbers SEARCH, ALPHABETIZE
// and CODE cite.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/numbered_rows.h"
#include "analysis/word_options.h"
#include "modules/module_context.h"

namespace kx {

struct NumberedLines {
    std::vector<std::string> lines;  // UTF-8; line n is lines[n - 1]
    TextForm form;
};

// Reads `text`, showing progress on row 1 past 0.2 s. A text that cannot be
// read, or a binary one, is said on the menu's entry rows, then the menu.
NumberedLines readNumberedLines(ModuleContext& ctx, const NamedText& text);

}  // namespace kx
