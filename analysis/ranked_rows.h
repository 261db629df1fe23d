#pragma once
// The rows of a ranked list, as RANK has them: the rank (tied counts share
// the lowest), the count, its percentage of the total and the cumulative
// percentage with two decimals, then the item.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class RankedRows {
public:
    explicit RankedRows(std::uint64_t total) : total_(total) {}
    // The fields of the next item, in rank order (most first): rank, count,
    // percent, cumulative, the item.
    std::vector<std::string> next(std::string_view item, std::uint64_t count);
    // The row of the text form for those fields.
    static std::string rowOf(const std::vector<std::string>& fields);

private:
    std::uint64_t total_;
    std::uint64_t items_ = 0, rank_ = 0, lastCount_ = 0, cumulative_ = 0;
};

}  // namespace kx
