/*
 * Turns a stat result into a comparable stamp: device and inode tell one file from another, size
 * and the two times show a change, each time as a single count of nanoseconds.
 */
#include "files/stamp.h"

namespace kx {

namespace {

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;

std::int64_t nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * NS_PER_SECOND + time.tv_nsec;
}

}  // namespace

FileStamp stampOf(const struct stat& info) {
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

}  // namespace kx
