#pragma once
// Bytes an analysis makes more of than it may hold: kept in memory up to a
// bound, the rest in a private temporary of the file layer, read back at
// any offset.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/scratch_file.h"

namespace kx {

class Spill {
public:
    explicit Spill(std::size_t memoryBound = DEFAULT_BOUND) : bound_(memoryBound) {}

    // Throws RunError when the temporary fails.
    void append(std::string_view bytes);
    std::uint64_t size() const { return written_ + held_.size(); }
    // Bytes [offset, offset + n) into `out`, replacing what it held. Reads
    // near the last one (rows in order) take no call of the file layer.
    void read(std::uint64_t offset, std::size_t n, std::string& out);

    static constexpr std::size_t DEFAULT_BOUND = 4u << 20;
    static constexpr std::size_t WINDOW = 16u << 10;

private:
    std::size_t bound_;
    std::string held_;            // the bytes after `written_`
    std::uint64_t written_ = 0;   // bytes in the file
    std::unique_ptr<ScratchFile> file_;
    std::string window_;          // bytes of the file from `windowAt_`
    std::uint64_t windowAt_ = 0;
};

}  // namespace kx
