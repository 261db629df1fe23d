#pragma once
// SEARCH's dispersion: where in each text the hits of search terms fall,
// as counts, hits per 10 000 positions and a plot of 50 cells, and how
// evenly they spread over the parts (the texts; for one text, ten equal
// parts of it): range, Gries' DP and DPnorm, Juilland's D.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

inline constexpr std::size_t PLOT_CELLS = 50;

struct TextDispersion {
    std::string label;
    std::uint64_t positions = 0, hits = 0;
    std::array<std::uint32_t, PLOT_CELLS> cells{};  // hits in each fiftieth of the positions
};

struct DispersionResult {
    std::vector<TextDispersion> texts;  // every text read, in order
    std::vector<std::string> terms;
    std::uint64_t hits = 0, positions = 0;
    std::size_t range = 0;     // texts with hits
    bool defined = false;      // DP, DPnorm and D: not without a hit
    double dp = 0, dpNorm = 0, d = 0;
    RunReport report;
};

DispersionResult dispersionOf(const AnalysisRun& run, const std::vector<std::string>& terms);

// `Text` names the order as the keys show it; the console's Text is a type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class DispersionOrder { Text = 1, Hits = 2, PerTenThousand = 3 };
#pragma GCC diagnostic pop

// Row 1 the hits, range, DP, DPnorm and D ("-" where not defined); a row
// of column names, then a row per text with its plot (blank, ░ ▒ ▓ █ for
// 1, 2, 3-4, 5 or more hits). TSV columns file, positions, hits,
// per_10000, dp, dpnorm, d: the last three only on the last record, whose
// file is "*" and which holds the totals.
ResultTable dispersionTable(const DispersionResult& result, DispersionOrder order);

}  // namespace kx
