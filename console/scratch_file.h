#pragma once
// A private temporary for what an analysis spills past its memory bound:
// no other user can open it, and it is gone once closed. Written first,
// then read back from its start.
#include <cstddef>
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
};

}  // namespace kx
