#pragma once
// UTF-8 as the terminal receives it.
#include <string>

namespace kx::bench {

// The bytes that follow a lead byte: 1..3, or 0 for a byte that leads nothing.
inline int utf8ContinuationBytes(unsigned char lead) {
    if ((lead & 0xe0) == 0xc0) return 1;
    if ((lead & 0xf0) == 0xe0) return 2;
    if ((lead & 0xf8) == 0xf0) return 3;
    return 0;
}

inline std::string utf8(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xc0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xe0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
    return bytes;
}

}  // namespace kx::bench
