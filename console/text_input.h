#pragma once
// A text being read: its bytes through a buffer, in bulk, never whole, so
// a text's size is no limit; from a file, standard input or memory.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/items.h"

namespace kx {

// A text that could not be opened or read, with its reason in words
// ("not found", "refused", "not a regular file", "a folder", ...).
struct ReadFailure {
    std::string reason;
};

class TextInput : public ByteSource {
public:
    // The next bytes, up to `most`, without consuming them; `cut` is set
    // when more follow.
    virtual std::string_view head(std::size_t most, bool& cut) = 0;
    // Consumes the first `count` bytes of those head() gave.
    virtual void skip(std::size_t count) = 0;
    // Throws ReadFailure for a read that failed since the start.
    virtual void check() const = 0;
    // Bytes consumed so far: tells a line cut at a piece's limit from one
    // whose end the line rules took with it.
    virtual std::uint64_t consumed() const = 0;
};

// Bytes held in memory.
class MemorySource : public TextInput {
public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    int peek() override;
    void advance() override;
    void takeUntil(Text& into, std::size_t most, std::string_view stops) override;
    std::string_view head(std::size_t most, bool& cut) override;
    void skip(std::size_t count) override { position_ += count; }
    void check() const override {}
    std::uint64_t consumed() const override { return position_; }
    std::size_t position() const { return position_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// The first of `from`'s bytes, up to `most`, that are none of `stops`; what
// a buffered source takes at once.
std::size_t bytesBeforeStops(std::string_view from, std::string_view stops);

}  // namespace kx
