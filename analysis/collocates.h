#pragma once
// SEARCH's collocates: the words within a window of the hits of search
// terms, measured from the 2x2 table of the window against the rest of
// the texts: MI, t-score, signed log-likelihood (G²) and logDice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/result_table.h"
#include "analysis/word_options.h"

namespace kx {

struct CollocateOptions {
    std::size_t left = 5, right = 5;  // words before and after a hit
    std::uint64_t minTogether = 3;    // the rows shown
};

struct Collocate {
    std::string word;  // shown form
    std::uint64_t left = 0, right = 0, together = 0, frequency = 0;
    double expected = 0, mi = 0, t = 0, g2 = 0, logDice = 0;
};

struct CollocatesResult {
    std::vector<Collocate> collocates;  // alphabetical
    std::vector<std::string> terms;
    CollocateOptions options;
    std::uint64_t hits = 0, positions = 0, window = 0;  // f_n, N, R1
    std::size_t textsWithHits = 0;
    RunReport report;
};

CollocatesResult collocatesOf(const AnalysisRun& run, const std::vector<std::string>& terms, const CollocateOptions& options);

enum class CollocateOrder { G2 = 1, Mi = 2, T = 3, LogDice = 4, Together = 5 };

// Row 1 names the terms, the hits and the window; a row of column names,
// then one row per collocate, most first by the order, ties alphabetical.
// TSV columns collocate, left, right, together, frequency, expected, mi,
// t, g2, logdice.
ResultTable collocatesTable(const CollocatesResult& result, CollocateOrder order);

}  // namespace kx
