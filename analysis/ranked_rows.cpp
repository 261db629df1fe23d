/*
 * Turns counts, given most first, into rank and percentage fields, carrying the last count and the
 * running sum from call to call.
 */
#include "analysis/ranked_rows.h"

#include <algorithm>

#include "analysis/result_format.h"

namespace kx {

void RankedRows::next(std::string_view item, std::uint64_t count, std::vector<std::string>& fields) {
    ++items_;
    const bool tie = items_ > 1 && count == lastCount_;
    // Counts 9, 7, 7, 5 get ranks 1, 2, 2, 4.
    if (!tie) rank_ = items_;
    lastCount_ = count;
    cumulative_ += count;
    const double total = static_cast<double>(std::max<std::uint64_t>(total_, 1));
    // A part starting inside a tie has its rank but empty `fields`, so the size is tested too.
    if (!tie || fields.size() < FIELDS) {
        fields.resize(std::max(fields.size(), FIELDS));
        fields[0] = std::to_string(rank_);
        fields[1] = std::to_string(count);
        fields[2] = twoDecimals(100.0 * static_cast<double>(count) / total);
    }
    fields[3] = twoDecimals(100.0 * static_cast<double>(cumulative_) / total);
    fields[4].assign(item);
}

std::string RankedRows::rowOf(const std::vector<std::string>& fields) {
    return rightAligned(fields[0], 7) + rightAligned(fields[1], 10) + rightAligned(fields[2], 8) + rightAligned(fields[3], 8) +
           "  " + fields[4];
}

}  // namespace kx
