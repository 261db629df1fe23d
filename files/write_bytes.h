#pragma once
// Writing a run of bytes through the replaceable system calls.
#include <cstddef>
#include <string_view>

namespace kx {

// Writes every byte, going on after an interruption. The error number of a
// failure (ENOSPC for a write that wrote nothing), else 0.
int writeBytes(int fd, std::string_view bytes);
// The same, counting in `written` the bytes that reached the file.
int writeBytes(int fd, std::string_view bytes, std::size_t& written);

}  // namespace kx
