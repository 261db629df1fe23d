#pragma once
// CODE's tables: a text with its codings at the right of each row, the
// segments of a code across texts, and the codebook; shown by the code
// screen and written by kxtext.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analysis/code_file.h"
#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct CodedText {
    NamedText text;
    std::vector<Coding> codings{};
    bool changed = false;  // the text is not what it was when it was coded, and no hashes tell how
    std::uint64_t lineCount = 0;
    std::map<std::string, std::string> codeMemos{};
};

// "12-15": the lines a coding covers.
std::string codingRange(const Coding& c);

// The text's rows, "   12  text" with the codes covering the line at the
// right, a changed or lost one as "ANGER:changed"; then one row for every
// coding past the text's end.
ResultTable codedTable(const NamedText& text, const std::vector<std::string>& lines, const std::vector<Coding>& codings);

// For each segment in text order a heading "poem.txt:5-8  ANGER" (with its
// state where it is not kept, and saying so when the text changed since it
// was coded), its memo, then its lines with their numbers, indented. TSV
// columns file, first, last, code, text (the lines joined with " / "),
// state, memo. `lines[i]` are the lines of `coded[i]`.
ResultTable retrievalTable(const Text& pattern, const std::vector<CodedText>& coded,
                           const std::vector<std::vector<std::string>>& lines);

// Every code in alphabetical order: its segments, lines (within the texts,
// summed without overflow) and texts, and its memo. TSV columns code,
// segments, lines, texts, memo.
ResultTable codebookTable(const std::vector<CodedText>& coded);

// Every pair of codes, A before B alphabetically, whose codings share a line
// of a text, one of them matching `pattern` (a code or a pattern with '*'):
// the pairs of codings that overlap, the lines both codes cover, the texts.
// Lost codings and lines past a text's end share nothing. Sorted by pairs,
// most first, then by the codes. TSV columns code_a, code_b, pairs, lines,
// texts.
ResultTable cooccurrenceTable(const std::vector<CodedText>& coded, const std::string& pattern);

}  // namespace kx
