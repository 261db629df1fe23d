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
    void append(std::string_view bytes) { pending_.append(bytes); }

    // The keys and breaks (kinds Key and Break) the bytes so far give, in
    // order. `moreMayCome` is false once the Esc delay has passed with nothing
    // new: then nothing stays pending.
    std::vector<DecodedInput> take(bool moreMayCome);

    // Bytes are held back waiting for the rest of a sequence or the Esc delay.
    bool unfinished() const { return !pending_.empty() || skipping_; }
    const std::string& pending() const { return pending_; }
    void clear();

private:
    void skipSequenceTail();

    std::string pending_;
    bool skipping_ = false;  // inside a sequence too long to be a key
};

}  // namespace kx
