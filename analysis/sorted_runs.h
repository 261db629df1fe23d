#pragma once
// Sorting more keys than memory holds: keys with their index gathered into
// runs, each run sorted and, past a bound, written to a spill; the runs
// merged into the indexes in key order, ties in index order.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/spill.h"

namespace kx {

class SortedRuns {
public:
    explicit SortedRuns(std::size_t runBound = DEFAULT_RUN) : runBound_(runBound) {}

    // Indexes are added in increasing order.
    void add(std::string_view key, std::uint64_t index);
    // Every index added, as 8-byte values in key order. Throws RunError.
    Spill indexesInOrder();

    static constexpr std::size_t DEFAULT_RUN = 16u << 20;

private:
    void writeRun();

    std::size_t runBound_;
    std::vector<std::pair<std::string, std::uint64_t>> run_;
    std::size_t runBytes_ = 0;
    Spill runs_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> written_;  // [start, end) of each run in runs_
};

}  // namespace kx
