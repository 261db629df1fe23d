#pragma once
// Writing and reading a run of bytes whole, over a descriptor: the one loop
// that goes on after an interruption and a short transfer. The call is a
// parameter so that the file layer passes its replaceable write.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx {

using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);
using PreadCall = ssize_t (*)(int fd, void* into, std::size_t count, off_t offset);

// Writes every byte, counting in `written` the bytes that reached the file.
// The error number of a failure (ENOSPC for a write that wrote nothing), else 0.
int writeAll(int fd, std::string_view bytes, std::size_t& written, WriteCall write = ::write);
int writeAll(int fd, std::string_view bytes, WriteCall write = ::write);

// Reads `length` bytes from `offset` into `into`, counting them in `got`;
// fewer only at the end of the file. The error number of a failure, else 0.
int preadAll(int fd, char* into, std::size_t length, std::uint64_t offset, std::size_t& got, PreadCall pread = ::pread);

}  // namespace kx
