#pragma once
// The file-size limit (ulimit -f) must fail a write, not kill the program.
#include <cstdint>

namespace kx {

// Whether a file of `size` bytes is past this process's limit, on any disk.
bool pastFileSizeLimit(std::uint64_t size);

// Catches SIGXFSZ with a handler that does nothing, so that a write past the
// limit fails with EFBIG (error 61) through the file layer's paths. A caught
// signal, unlike an ignored one, is reset for every program started by exec.
void catchFileSizeSignal();

}  // namespace kx
