#include "terminal/key_stream.h"

namespace kx {
namespace {

bool inRange(char c, int low, int high) {
    auto u = static_cast<unsigned char>(c);
    return u >= low && u <= high;
}

}  // namespace

void KeyStream::append(std::string_view bytes) {
    bytes_.erase(0, start_);
    start_ = 0;
    bytes_.append(bytes);
}

std::vector<DecodedInput> KeyStream::take(bool moreMayCome) {
    std::vector<DecodedInput> decoded;
    decoded.reserve(bytes_.size() - start_);  // a key for each byte at most
    for (;;) {
        skipSequenceTail();
        if (start_ == bytes_.size()) break;
        DecodedInput input = decodeKey(pending(), moreMayCome);
        if (input.kind == DecodedInput::NeedMore) break;
        if (input.kind == DecodedInput::Overlong) skipping_ = true;
        start_ += input.length;
        if (input.kind == DecodedInput::Key || input.kind == DecodedInput::Break) decoded.push_back(std::move(input));
    }
    if (!moreMayCome) skipping_ = false;
    return decoded;
}

// Parameter and intermediate bytes, then the final byte, of a sequence whose
// start was dropped as too long; any other byte ends it and is read as usual.
void KeyStream::skipSequenceTail() {
    if (!skipping_) return;
    while (start_ < bytes_.size() && inRange(bytes_[start_], 0x20, 0x3F)) ++start_;
    if (start_ < bytes_.size()) {
        if (inRange(bytes_[start_], 0x40, 0x7E)) ++start_;
        skipping_ = false;
    }
}

void KeyStream::clear() {
    bytes_.clear();
    start_ = 0;
    skipping_ = false;
}

}  // namespace kx
