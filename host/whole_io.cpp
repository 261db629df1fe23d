/*
 * Repeats a write or a positioned read until the whole run is transferred, the end of the file is
 * met or a real error comes.
 */
#include "host/whole_io.h"

#include <cerrno>

namespace kx {

int writeAll(int fd, std::string_view bytes, std::size_t& written, WriteCall write) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // Going on after a write of nothing could loop forever.
        if (n == 0) return ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

int writeAll(int fd, std::string_view bytes, WriteCall write) {
    std::size_t written = 0;
    return writeAll(fd, bytes, written, write);
}

int preadAll(int fd, char* into, std::size_t length, std::uint64_t offset, std::size_t& got, PreadCall pread) {
    got = 0;
    while (got < length) {
        // Both pointer and offset move by `got`: after 300 of 1000 bytes, 700 are asked for at
        // offset + 300.
        const ssize_t n = pread(fd, into + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace kx
