#pragma once
// Text eight bytes at a time, for the loops that run over every byte of a
// text or a result: tests on a block held in one 64-bit word, each byte's
// answer in its high bit.
#include <cstdint>
#include <cstring>

namespace kx::blocks {

constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x8080808080808080ULL;

inline std::uint64_t load(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
}

// Every byte is printable ASCII or DEL (0x20 to 0x7F): below 0x80, a byte
// gains its high bit from + 0x60 only when it is 0x20 or above.
inline bool printableAscii(std::uint64_t w) { return (w & HIGH) == 0 && ((w + 0x60 * ONES) & HIGH) == HIGH; }

// The bytes equal to `c`, exactly, in a block of ASCII.
inline std::uint64_t asciiEqual(std::uint64_t w, unsigned char c) { return ~((w ^ (c * ONES)) + 0x7F * ONES) & HIGH; }

// How many bytes of the block are not UTF-8 continuation bytes (10xxxxxx):
// the characters that start in it.
inline unsigned characterStarts(std::uint64_t w) {
    const std::uint64_t follows = (w & ~(w << 1) & HIGH) >> 7;
    return 8 - static_cast<unsigned>((follows * ONES) >> 56);  // the marks summed in the top byte
}

}  // namespace kx::blocks
