#pragma once
// The analyses' private temporaries on disk (console/spill_file.h).
#include <memory>
#include <string>

#include "console/spill_file.h"
#include "host/unique_fd.h"

namespace kx {

class DiskSpillFile : public SpillFile {
public:
    // In TMPDIR, else /tmp: unnamed where the file system can, else made
    // under a fresh name and unlinked at once. Throws RunError.
    static std::unique_ptr<DiskSpillFile> create();

    void append(std::string_view bytes) override;
    void readAt(std::uint64_t offset, char* out, std::size_t n) const override;

private:
    DiskSpillFile(UniqueFd fd, std::string folder) : fd_(std::move(fd)), folder_(std::move(folder)) {}
    [[noreturn]] void fail(int osError, const char* what) const;

    UniqueFd fd_;
    std::string folder_;
};

}  // namespace kx
