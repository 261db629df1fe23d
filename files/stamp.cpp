#include "files/stamp.h"

#include <sys/stat.h>

namespace kx {

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;

FileStamp stampOfFile(const Text& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * NS_PER_SECOND + info.st_mtim.tv_nsec};
}

}  // namespace kx
