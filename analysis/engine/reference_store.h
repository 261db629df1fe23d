#pragma once
// The (type, text, line) references of a word index, in the order counted.
// Kept in memory up to 32 MB, then spilled to a private temporary file
// (created 0600 and unlinked at once, so nothing is left behind). Read back
// per type in a given order of the types, a window of types at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/engine/kxanalysis.h"

namespace kxa {

// Eight bytes: which text a reference is in is kept once per text, as the
// count of references before the text's first (texts come in order).
struct Reference {
    std::uint32_t type;
    std::uint32_t line;  // a line past 2^32 - 1 is kept as 2^32 - 1
};

class ReferenceStore {
public:
    ReferenceStore() = default;
    ~ReferenceStore();
    ReferenceStore(const ReferenceStore&) = delete;
    ReferenceStore& operator=(const ReferenceStore&) = delete;

    void add(std::uint32_t type, std::uint32_t text, std::uint64_t line);
    // Appends every reference of `from`, its types mapped through `types`.
    void addAll(ReferenceStore& from, const std::vector<std::uint32_t>& types);

    // Reading: `counts[t]` references of each type t, read in `order`.
    void setOrder(const std::vector<std::uint32_t>& order, const std::vector<std::uint64_t>& counts);
    std::size_t read(std::uint32_t type, std::uint64_t first, kxa_reference* out, std::size_t capacity);
    bool failed() const { return failed_; }

    // Past this much in memory, the references go to the file.
    static constexpr std::size_t MEMORY_LIMIT = 32u << 20;

private:
    // each(reference, text) for every reference, in the order added.
    template <typename Each>
    void forEachReference(Each&& each);
    std::uint64_t size() const { return spilled_ + memory_.size(); }
    void spill();
    void loadWindow(std::size_t position);

    std::vector<Reference> memory_;
    int file_ = -1;
    std::uint64_t spilled_ = 0;  // references in the file
    // Texts in the order met, each with the number of references before its first.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> texts_;
    bool failed_ = false;

    std::vector<std::uint32_t> order_;
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint32_t> position_;  // of each type in order_
    // The window: positions [windowFrom, windowTo) of the order, grouped.
    std::size_t windowFrom_ = 0, windowTo_ = 0;
    std::vector<std::uint64_t> windowStart_;  // per position in the window
    std::vector<kxa_reference> window_;
    bool windowValid_ = false;
};

}  // namespace kxa
