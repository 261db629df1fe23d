#pragma once
// The bytes of a text, from a file, standard input or memory, through a
// buffer, for the file layer's line rules (files/items.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/items.h"

namespace kx {

// A text that could not be opened or read, with its reason in words
// ("not found", "refused", "not a regular file", "a folder", ...).
struct ReadFailure {
    std::string reason;
};

class TextSource : public ByteSource {
public:
    // Opens `path` for reading; "-" is standard input. Throws ReadFailure.
    static std::unique_ptr<TextSource> open(const std::string& path);
    static std::unique_ptr<TextSource> ofBytes(std::string bytes);
    ~TextSource() override;
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;

    int peek() override;
    void advance() override;
    void takeUntil(Text& into, std::size_t most, std::string_view stops) override;

    // The first bytes, up to `most`, without consuming them; `cut` is set
    // when more follow.
    std::string_view head(std::size_t most, bool& cut);
    // Throws ReadFailure for a read that failed since the start.
    void check() const;
    // Bytes consumed so far: tells a line cut at a piece's limit from one
    // whose end the line rules took with it.
    std::uint64_t consumed() const { return consumed_; }

private:
    TextSource(int fd, bool owned);
    bool fill(std::size_t wanted);

    int fd_;
    bool owned_;
    std::string buffer_;
    std::size_t position_ = 0;
    std::uint64_t consumed_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// The reason in words for an errno of open or read.
std::string readFailureReason(int error);

}  // namespace kx
