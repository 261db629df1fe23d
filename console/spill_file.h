#pragma once
// A private temporary for what an analysis cannot hold in memory: made 0600
// in TMPDIR (else /tmp), its name gone at once, so nothing is left behind
// and no other user can reach it. The file layer implements it.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx {

class SpillFile {
public:
    virtual ~SpillFile() = default;
    // Both throw RunError with the reason in words.
    virtual void append(std::string_view bytes) = 0;
    virtual void readAt(std::uint64_t offset, char* out, std::size_t n) const = 0;
};

}  // namespace kx
