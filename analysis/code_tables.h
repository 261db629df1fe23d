#pragma once
// CODE's tables: a text with its codings at the right of each row, the
// segments of a code across texts, and the codebook; shown by the code
// screen and written by kxtext.
#include <string>
#include <vector>

#include "analysis/code_file.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct CodedText {
    NamedText text;
    std::vector<Coding> codings;
    bool changed = false;  // the text is not what it was when it was coded
};

// "12-15": the lines a coding covers.
std::string codingRange(const Coding& c);

// The text's rows, "   12  text" with the codes covering the line at the
// right; then one row for every coding past the text's end.
ResultTable codedTable(const NamedText& text, const std::vector<std::string>& lines, const std::vector<Coding>& codings);

// For each segment a heading "poem.txt:5-8  ANGER" (saying so when the text
// changed since it was coded), then its lines with their numbers, indented. TSV columns file, first, last, code, text (the lines
// joined with " / "). `lines[i]` are the lines of `coded[i]`.
ResultTable retrievalTable(const Text& pattern, const std::vector<CodedText>& coded,
                           const std::vector<std::vector<std::string>>& lines);

// Every code in alphabetical order: its segments, lines and texts.
// TSV columns code, segments, lines, texts.
ResultTable codebookTable(const std::vector<CodedText>& coded);

}  // namespace kx
