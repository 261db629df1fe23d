#pragma once
// Keyword in context: every whole-word hit of any of the terms, with the
// text around it, and the viewer's three orders.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct KwicHit {
    std::size_t text = 0;        // index into the run's texts
    std::uint64_t line = 0;
    std::uint64_t position = 0;  // byte offset of the word in its line
    // UTF-8; contexts joined across lines. The right context starts with the
    // blank after the keyword where the text has one.
    std::string left, keyword, right;
};

struct KwicResult {
    std::vector<KwicHit> hits;   // in text order
    std::vector<std::string> labels;  // the texts' labels
    std::vector<std::string> terms;
    RunReport report;
};

// `Text` names the order as the keys show it; the console's Text is a type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class KwicOrder { Text = 1, KeywordRight = 2, KeywordLeft = 3 };
#pragma GCC diagnostic pop

// Terms that can find nothing give no hits. Throws RunError when the
// engine cannot be loaded.
KwicResult searchTexts(const AnalysisRun& run, const std::vector<std::string>& terms);

// Row 1 "SEARCH  12 hits in 3 texts" or "No match for <terms> in <n> texts";
// one row per hit as laid out by kwicRow; TSV columns file, line, left, keyword, right.
ResultTable kwicTable(const KwicResult& result, KwicOrder order);

// The row: the reference (at most 14 columns, cut from the left with «), a
// blank, the left context right-aligned to end at column 44, a blank, the
// keyword from column 46, the right context up to column 80.
ResultRow kwicRow(const std::string& label, const KwicHit& hit);

}  // namespace kx
