/*
 * Repeats partial writes until the bytes are out or a write fails; the short form only drops the
 * count.
 */
#include "files/write_bytes.h"

#include <cerrno>

#include "files/system_calls.h"

namespace kx {

int writeBytes(int fd, std::string_view bytes) {
    std::size_t written = 0;
    return writeBytes(fd, bytes, written);
}

int writeBytes(int fd, std::string_view bytes, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = fileSystemCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of 0 sets no errno, and trying it again might loop forever.
        if (wrote <= 0) return wrote < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

}  // namespace kx
