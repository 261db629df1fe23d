#include "terminal/key_stream.h"

namespace kx {
namespace {

bool inRange(char c, int low, int high) {
    auto u = static_cast<unsigned char>(c);
    return u >= low && u <= high;
}

}  // namespace

std::vector<DecodedInput> KeyStream::take(bool moreMayCome) {
    std::vector<DecodedInput> decoded;
    for (;;) {
        skipSequenceTail();
        if (pending_.empty()) break;
        DecodedInput input = decodeKey(pending_, moreMayCome);
        if (input.kind == DecodedInput::NeedMore) break;
        if (input.kind == DecodedInput::Overlong) skipping_ = true;
        pending_.erase(0, input.length);
        if (input.kind == DecodedInput::Key || input.kind == DecodedInput::Break) decoded.push_back(std::move(input));
    }
    if (!moreMayCome) skipping_ = false;
    return decoded;
}

// Parameter and intermediate bytes, then the final byte, of a sequence whose
// start was dropped as too long; any other byte ends it and is read as usual.
void KeyStream::skipSequenceTail() {
    if (!skipping_) return;
    std::size_t i = 0;
    while (i < pending_.size() && inRange(pending_[i], 0x20, 0x3F)) ++i;
    if (i < pending_.size()) {
        if (inRange(pending_[i], 0x40, 0x7E)) ++i;
        skipping_ = false;
    }
    pending_.erase(0, i);
}

void KeyStream::clear() {
    pending_.clear();
    skipping_ = false;
}

}  // namespace kx
