#pragma once
// A private temporary for what an analysis spills past its memory bound:
// no other user can open it, and it is gone once closed. Written first,
// then read back from its start, or at any offset.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kx {

class ScratchFile {
public:
    virtual ~ScratchFile() = default;
    // Appends `bytes`. Throws RunError (a full disk, an I/O error).
    virtual void append(std::string_view bytes) = 0;
    // The next bytes from the start, up to `most`, into `out`; 0 at the end.
    // Throws RunError.
    virtual std::size_t read(char* out, std::size_t most) = 0;
    // The `n` bytes written at `offset` into `out`. Throws RunError.
    virtual void readAt(std::uint64_t offset, char* out, std::size_t n) = 0;
};

}  // namespace kx
