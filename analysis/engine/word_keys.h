#pragma once
// Keys as whole 8-byte words, zero-padded: hashed, compared and lower-cased
// a word at a time, with no call of memcpy or memcmp for a key's tail.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kxa {

static_assert(std::endian::native == std::endian::little, "keys are padded at their high bytes");

constexpr std::size_t wordsOf(std::size_t bytes) { return (bytes + 7) / 8; }

// The last round: each step has multiplied once already, and one more
// multiply and shift spread every bit of the key over the low bits (the
// slot), the middle (a shared table's part) and the high (the tag).
inline std::uint64_t mixHash(std::uint64_t h) {
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 32);
}

inline std::uint64_t hashStep(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 29);
}

// The hash of a padded key of `length` bytes.
inline std::uint64_t hashWords(const std::uint64_t* key, std::size_t length) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ length;
    for (std::size_t i = 0, n = wordsOf(length); i < n; ++i) h = hashStep(h, key[i]);
    return mixHash(h);
}

// Two padded keys of the same length.
inline bool sameWords(const std::uint64_t* a, const std::uint64_t* b, std::size_t length) {
    for (std::size_t i = 0, n = wordsOf(length); i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The `n` bytes at `at`, which may be read up to 7 bytes beyond, as padded
// words in `out`, lower-cased unless `caseCounts`; returns the hash and sets
// `ascii` false when a byte is not ASCII (then `out` is of no use).
inline std::uint64_t asciiKey(const char* at, std::size_t n, bool caseCounts, std::uint64_t* out, bool& ascii) {
    constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x8080808080808080ULL;
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n, high = 0;
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, at + i, 8);
        if (n - i < 8) w &= (1ULL << (8 * (n - i))) - 1;
        high |= w;
        if (!caseCounts) {
            // A byte in 'A'..'Z' gets 0x20: its low seven bits pass 'A' - 1 but not 'Z'.
            const std::uint64_t low = w & ~HIGH;
            const std::uint64_t upper = (low + (0x80 - 'A') * ONES) & ~(low + (0x7f - 'Z') * ONES) & ~w & HIGH;
            w |= upper >> 2;
        }
        out[i / 8] = w;
        h = hashStep(h, w);
    }
    ascii = (high & HIGH) == 0;
    return mixHash(h);
}

// The key of the `n` bytes at `at` when they are ASCII, Latin-1 letters
// (C3 80 to C3 BF) and the single quotes U+2018 and U+2019 (E2 80 98, E2 80
// 99) only, in `out` as padded words: folded as ICU folds them (A-Z and
// U+00C0 to U+00DE but U+00D7 to lower case, ß and the quotes kept), or as
// they are when `caseCounts`; such a word is NFC already. False for any
// other word, and for ß under full folding ("ss").
inline bool latinKey(const char* at, std::size_t n, bool caseCounts, bool fullFold, std::uint64_t* out) {
    const auto* s = reinterpret_cast<const unsigned char*>(at);
    if (n > 0) out[wordsOf(n) - 1] = 0;
    auto* key = reinterpret_cast<unsigned char*>(out);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = s[i];
        if (c < 0x80) {
            key[i] = !caseCounts && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 0x20) : c;
            continue;
        }
        if (c == 0xE2 && i + 2 < n && s[i + 1] == 0x80 && (s[i + 2] == 0x98 || s[i + 2] == 0x99)) {
            std::memcpy(key + i, s + i, 3);
            i += 2;
            continue;
        }
        if (c != 0xC3 || i + 1 >= n) return false;
        c = s[i + 1];
        if (c < 0x80 || c > 0xBF || c == 0x97 || c == 0xB7 || (c == 0x9F && fullFold && !caseCounts)) return false;
        key[i] = 0xC3;
        key[++i] = !caseCounts && c <= 0x9E ? static_cast<unsigned char>(c + 0x20) : c;
    }
    return true;
}

}  // namespace kxa
