#pragma once
// An input file read through a bounded buffer, never whole, so the cost of
// reading the first lines does not grow with the size of the file.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "console/items.h"
#include "files/resolve.h"

namespace kx {

class InputFile : public ByteSource {
public:
    // Opens the existing regular file a name resolved to; errors 53, 75, 76...
    static std::unique_ptr<InputFile> open(const ResolvedFile& file, Where where);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int peek() override;  // NO_BYTE also after a read failure
    void advance() override;
    void takeUntil(Text& into, std::size_t most, std::string_view stops) override;
    // Raises the mapped error of a read failure met since the last check.
    void checkRead(Where where) const;
    // The first `most` bytes of the file (fewer in a shorter file), read
    // without moving the read position.
    Text head(std::size_t most, Where where) const;
    // Bytes of the file not yet consumed, a final Ctrl+Z included.
    std::uint64_t unreadBytes() const;
    const std::string& path() const { return path_; }

private:
    InputFile(int fd, std::string path, const struct stat& info);
    void refill();

    int fd_;
    std::string path_;  // host path
    struct stat info_;
    std::uint64_t consumed_ = 0;
    std::vector<unsigned char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    int readError_ = 0;
};

}  // namespace kx
