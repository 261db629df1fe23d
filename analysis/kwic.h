#pragma once
// Keyword in context: every whole-word hit of any of the terms, with the
// text around it, handed on in text order as soon as its context is read;
// a hit's row and record, and the heading of a result.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct KwicHit {
    std::size_t text = 0;        // index into the run's texts
    std::uint64_t line = 0;
    // UTF-8, joined across lines, as the results keep them: at least 40
    // characters each, cut at a word boundary; the left context trimmed, the
    // right one led by the blank after the keyword where the text has one.
    std::string left, keyword, right;
};

// Takes each hit, in text order; the hit is valid during the call only.
using KwicSink = std::function<void(const KwicHit&)>;

struct KwicSearch {
    std::vector<std::string> labels;  // the texts' labels
    std::vector<std::string> terms;
    RunReport report;
    std::uint64_t hits = 0;
    std::size_t textsWithHits = 0;
};

// `Text` names the order as the keys show it; the console's Text is a type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class KwicOrder { Text = 1, KeywordRight = 2, KeywordLeft = 3 };
#pragma GCC diagnostic pop

// Terms that can find nothing give no hits. Throws RunError when the
// engine cannot be loaded.
KwicSearch searchTexts(const AnalysisRun& run, const std::vector<std::string>& terms, const KwicSink& sink);

// Row 1: "SEARCH  12 hits in 3 texts", or "No match for <terms> in <n> texts".
std::string kwicHeading(const KwicSearch& search);

extern const std::vector<Column> KWIC_COLUMNS;  // file, line, left, keyword, right

// The row: the reference (at most 14 columns, cut from the left with «), a
// blank, the left context right-aligned to end at column 44, a blank, the
// keyword from column 46, the right context up to column 80.
ResultRow kwicRow(const std::string& label, const KwicHit& hit);
// The record of KWIC_COLUMNS.
void kwicRecord(const std::string& label, const KwicHit& hit, std::vector<std::string>& fields);

}  // namespace kx
