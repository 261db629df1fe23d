#pragma once
// Word sequences counted in bounded memory: an open-addressing table of
// n-grams (n type indexes each). Past its bound the table spills to private
// temporaries, partitioned by hash; at the end each partition is counted in
// turn, and one too large for the bound is partitioned again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "console/scratch_file.h"

namespace kx {

class NgramCounts {
public:
    // Held under 16 MB, so that a run with its word table stays under 64 MB.
    static constexpr std::size_t DEFAULT_BOUND = 16u << 20;

    explicit NgramCounts(std::size_t n, std::size_t bound = DEFAULT_BOUND, unsigned level = 0);
    ~NgramCounts();
    NgramCounts(const NgramCounts&) = delete;
    NgramCounts& operator=(const NgramCounts&) = delete;

    // One n-gram of `text`; texts come in order.
    void add(const std::uint32_t* types, std::uint32_t text);
    std::uint64_t total() const { return total_; }
    // Whether the table has spilled.
    bool spilled() const { return !partitions_.empty(); }

    // Every n-gram once, with its count and the number of texts holding it,
    // in no fixed order. Leaves the counts empty.
    using Each = std::function<void(const std::uint32_t* types, std::uint64_t count, std::uint32_t texts)>;
    void finish(const Each& each);

private:
    struct Partition;
    // A record, as an entry: n types, the count (low, high), texts, the first and last text.
    std::size_t stride() const { return n_ + 5; }
    std::uint64_t hashOf(const std::uint32_t* types) const;
    void merge(const std::uint32_t* record, std::uint64_t hash);
    void mergeOldest();
    void grow();
    void spill();
    void countPartition(Partition& partition, const Each& each);

    std::size_t n_, bound_;
    unsigned level_;
    std::uint64_t total_ = 0;
    std::vector<std::uint32_t> entries_;
    std::vector<std::uint64_t> slots_;  // hash tag | entry number + 1; 0 is empty
    std::size_t used_ = 0;              // entries
    std::vector<Partition> partitions_;
    static constexpr std::size_t AHEAD = 16;
    std::vector<std::uint32_t> ahead_;  // records added, not yet merged
    std::uint64_t aheadHashes_[AHEAD] = {};
    std::size_t aheadFirst_ = 0, aheadCount_ = 0;
};

}  // namespace kx
