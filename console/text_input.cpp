/*
 * Reads a text held in memory through a position that moves forward, and finds where a run free of
 * stop bytes ends.
 */
#include "console/text_input.h"

#include <algorithm>
#include <cstring>

namespace kx {

std::size_t bytesBeforeStops(std::string_view from, std::string_view stops) {
    // Each search ends at the nearest stop found so far: the commonest stop first is the quickest.
    std::size_t taken = from.size();
    // With "ab\ncd\r" and the stops CR, LF, the CR cuts `taken` to 5, then the LF, sought in those
    // 5 bytes only, cuts it to 2.
    for (char stop : stops)
        if (const void* hit = std::memchr(from.data(), stop, taken))
            taken = static_cast<std::size_t>(static_cast<const char*>(hit) - from.data());
    return taken;
}

int MemorySource::peek() {
    return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_]) : NO_BYTE;
}

void MemorySource::advance() {
    if (position_ < bytes_.size()) ++position_;
}

void MemorySource::takeUntil(Text& into, std::size_t most, std::string_view stops) {
    // position_ may equal the size, which leaves an empty rest; beyond it substr throws, so skip()
    // must stay within what head() gave.
    const std::string_view rest = std::string_view(bytes_).substr(position_, most);
    const std::size_t taken = bytesBeforeStops(rest, stops);
    into.append(rest.substr(0, taken));
    position_ += taken;
}

std::string_view MemorySource::head(std::size_t most, bool& cut) {
    const std::string_view rest = std::string_view(bytes_).substr(position_);
    cut = rest.size() > most;
    return rest.substr(0, most);
}

}  // namespace kx
