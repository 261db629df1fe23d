#include "files/stamp.h"

namespace kx {

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;

FileStamp stampOfFile(const ResolvedFile& file) {
    if (!file.existing) return {};
    const struct stat& info = *file.existing;
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * NS_PER_SECOND + info.st_mtim.tv_nsec};
}

}  // namespace kx
