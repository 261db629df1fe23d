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
    // The rows after the first `items`, the last of them of rank `rank` and
    // counted `count` times, `cumulative` counted in all: a part of the list
    // made apart from the parts before it.
    RankedRows(std::uint64_t total, std::uint64_t items, std::uint64_t rank, std::uint64_t count, std::uint64_t cumulative)
        : total_(total), items_(items), rank_(rank), lastCount_(count), cumulative_(cumulative) {}
    static constexpr std::size_t FIELDS = 5;
    // The fields of the next item, in rank order (most first): rank, count,
    // percent, cumulative, the item, as the first FIELDS of `fields`, which
    // is empty or holds those of the item before (a tie keeps its first three).
    void next(std::string_view item, std::uint64_t count, std::vector<std::string>& fields);
    // The row of the text form for those fields.
    static std::string rowOf(const std::vector<std::string>& fields);

private:
    std::uint64_t total_;
    std::uint64_t items_ = 0, rank_ = 0, lastCount_ = 0, cumulative_ = 0;
};

}  // namespace kx
