#pragma once
// Terminal input as it arrives, read by read, decoded into keys. Holds the
// start of a sequence not yet complete, and drops the rest of one too long to
// be a key, so the keys do not depend on where the reads fell. Pure.
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace kx {

class KeyStream {
public:
    void append(std::string_view bytes);

    // The keys and breaks (kinds Key and Break) the bytes so far give, in
    // order. `moreMayCome` is false once the Esc delay has passed with nothing
    // new: then nothing stays pending. Linear in the bytes, however many.
    std::vector<DecodedInput> take(bool moreMayCome);

    // Bytes are held back waiting for the rest of a sequence or the Esc delay.
    bool unfinished() const { return start_ < bytes_.size() || skipping_; }
    std::string_view pending() const { return std::string_view(bytes_).substr(start_); }
    void clear();

private:
    void skipSequenceTail();

    std::string bytes_;
    std::size_t start_ = 0;  // bytes_ before it are decoded; dropped at the next append
    bool skipping_ = false;  // inside a sequence too long to be a key
};

}  // namespace kx
