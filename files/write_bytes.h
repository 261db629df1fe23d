#pragma once
// Writing a run of bytes through the replaceable system calls.
#include <string_view>

namespace kx {

// Writes every byte, going on after an interruption. The error number of a
// failure (ENOSPC for a write that wrote nothing), else 0.
int writeBytes(int fd, std::string_view bytes);

}  // namespace kx
