#include "analysis/ranked_rows.h"

#include <algorithm>

#include "analysis/result_format.h"

namespace kx {

std::vector<std::string> RankedRows::next(std::string_view item, std::uint64_t count) {
    ++items_;
    if (items_ == 1 || count != lastCount_) rank_ = items_;
    lastCount_ = count;
    cumulative_ += count;
    const double total = static_cast<double>(std::max<std::uint64_t>(total_, 1));
    return {std::to_string(rank_), std::to_string(count), twoDecimals(100.0 * static_cast<double>(count) / total),
            twoDecimals(100.0 * static_cast<double>(cumulative_) / total), std::string(item)};
}

std::string RankedRows::rowOf(const std::vector<std::string>& fields) {
    return rightAligned(fields[0], 7) + rightAligned(fields[1], 10) + rightAligned(fields[2], 8) + rightAligned(fields[3], 8) +
           "  " + fields[4];
}

}  // namespace kx
