#pragma once
// Where a text's bytes come from: a file opened for reading, standard input,
// or bytes in memory (tests).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kx {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes; 0 at the end. Throws ReadFailure.
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// A text that could not be opened or read, with its reason in words
// ("not found", "refused", "not a regular file", "a folder", ...).
struct ReadFailure {
    std::string reason;
};

// Opens `path` for reading ("-" is standard input). Throws ReadFailure.
std::unique_ptr<ByteSource> openByteSource(const std::string& path);

std::unique_ptr<ByteSource> memoryByteSource(std::string bytes);

}  // namespace kx
