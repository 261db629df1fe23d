#pragma once
// An input file read through a bounded buffer, never whole, so the cost of
// reading the first lines does not grow with the size of the file.
#include <cstdint>
#include <memory>
#include <vector>

#include "files/items.h"

namespace kx {

class InputFile : public ByteSource {
public:
    // Opens an existing file by the name given (already resolved); errors 53, 75, 76...
    static std::unique_ptr<InputFile> open(const Text& path, Where where);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int peek() override;  // NO_BYTE also after a read failure
    void advance() override;
    void takeUntil(Text& into, std::size_t most, std::string_view stops) override;
    // Raises the mapped error of a read failure met since the last check.
    void checkRead(Where where) const;
    // Bytes of the file not yet consumed, a final Ctrl+Z included.
    std::uint64_t unreadBytes() const;

private:
    InputFile(int fd, Text path, std::uint64_t size);
    void refill();

    int fd_;
    Text path_;
    std::uint64_t size_;
    std::uint64_t consumed_ = 0;
    std::vector<unsigned char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    int readError_ = 0;
};

}  // namespace kx
