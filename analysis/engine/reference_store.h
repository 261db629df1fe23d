#pragma once
// The (type, text, line) references of a word index, in the order counted.
// Kept in memory up to 32 MB, then spilled to a private temporary file
// (created 0600 and unlinked at once, so nothing is left behind). Read back
// per type in a given order of the types: once the order is known, a spilled
// store is cut once into parts of consecutive types that each fit the memory
// bound, and each part is read once.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <unistd.h>

#include "analysis/engine/failure.h"
#include "analysis/engine/kxanalysis.h"

namespace kxa {

// The folder of the private temporary files: TMPDIR, else /tmp.
const char* temporaryFolder();

// A descriptor closed with its owner: the engine includes nothing of the
// suite's, so it keeps this copy of host's UniqueFd.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Eight bytes: which text a reference is in is kept once per text, as the
// count of references before the text's first (texts come in order).
struct Reference {
    std::uint32_t type;
    std::uint32_t line;  // a line past 2^32 - 1 is kept as 2^32 - 1
};

// A reference as it waits in a part: its type's place in the order.
struct Placed {
    std::uint32_t position, text, line;
};

class ReferenceStore {
public:
    void add(std::uint32_t type, std::uint32_t text, std::uint64_t line);
    // Appends every reference of `from`, its types mapped through `types`.
    void addAll(ReferenceStore& from, const std::vector<std::uint32_t>& types);

    // Reading: `counts[t]` references of each type t, read in `order`.
    void setOrder(const std::vector<std::uint32_t>& order, const std::vector<std::uint64_t>& counts);
    std::size_t read(std::uint32_t type, std::uint64_t first, kxa_reference* out, std::size_t capacity);
    const Failure& failure() const { return failure_; }

    // Past this much in memory, the references go to the file; a part
    // read back holds at most as much.
    static constexpr std::size_t MEMORY_LIMIT = 32u << 20;

private:
    // A run of consecutive positions of the order, and where it lies in the parts' file.
    struct Part {
        std::size_t from, to;
        std::uint64_t offset;  // in references
    };
    // A reference in a loaded part.
    struct Located {
        std::uint32_t text, line;
    };

    // each(reference, text) for every reference, in the order added.
    template <typename Each>
    void forEachReference(Each&& each);
    std::uint64_t size() const { return spilled_ + memory_.size(); }
    void spill();
    void cutIntoParts();
    void load(std::size_t part);
    std::size_t readLarge(const Part& part, std::uint64_t first, kxa_reference* out, std::size_t capacity);

    std::vector<Reference> memory_;
    OwnedFd file_;
    std::uint64_t spilled_ = 0;  // references in the file
    // Texts in the order met, each with the number of references before its first.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> texts_;
    Failure failure_;

    std::vector<std::uint32_t> position_;  // of each type in the order
    std::vector<std::uint64_t> start_;     // references before each position, and the total
    std::vector<Part> parts_;
    std::vector<std::uint32_t> partOf_;    // of each position
    OwnedFd partsFile_;               // when there is more than one part
    std::size_t loaded_ = SIZE_MAX;        // the part in `window_`
    std::vector<Located> window_;
};

}  // namespace kxa
