#pragma once
// The fast tier of word segmentation: the root word-break rules as they
// apply to ASCII text, the Latin-1 letters (U+00C0 to U+00FF but the signs
// × and ÷, two bytes C3 80 to C3 BF in UTF-8) and the typographic quotes
// and dashes (U+2018, U+2019, U+201C, U+201D, U+2013, U+2014: E2 80 xx), by
// a table of character classes. Letters (with '@', a letter to the root
// rules), digits and '_' join one another; '.', '\'', U+2018 and U+2019
// join letters to letters and digits to digits; ',' and ';' join digits to
// digits; everything else splits.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "analysis/engine/kxanalysis.h"

namespace kxa {

// Bits, so that the three classes that make up a word are one test.
enum AsciiClass : std::uint8_t {
    A_OTHER = 0,
    A_LETTER = 1,
    A_DIGIT = 2,
    A_JOIN = 4,
    A_MID_BOTH = 8,
    A_MID_DIGITS = 16,
    A_MARK = 32,  // E2: the first byte of a typographic quote or dash
};
inline constexpr std::uint8_t WORD_PARTS = A_LETTER | A_DIGIT | A_JOIN;

// The class of each byte of such a text. Both bytes of a Latin-1 letter are
// letters, which joins them as the one letter they are: in this tier a byte
// of 80 to BF follows C3.
inline constexpr std::array<std::uint8_t, 256> BYTE_CLASSES = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[c] = A_LETTER;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = A_LETTER;
    t['@'] = A_LETTER;
    for (int c = '0'; c <= '9'; ++c) t[c] = A_DIGIT;
    t['_'] = A_JOIN;
    t['.'] = A_MID_BOTH;
    t['\''] = A_MID_BOTH;
    t[','] = A_MID_DIGITS;
    t[';'] = A_MID_DIGITS;
    t[0xC3] = A_LETTER;
    for (int c = 0x80; c <= 0xBF; ++c) t[c] = A_LETTER;
    t[0xE2] = A_MARK;
    return t;
}();

// The class of the typographic mark at `s` (E2 80 xx): the single quotes join
// as '\'' does, the double quotes and dashes split; A_MARK for another.
inline std::uint8_t markClass(const unsigned char* s) {
    if (s[1] != 0x80) return A_MARK;
    switch (s[2]) {
        case 0x98: case 0x99: return A_MID_BOTH;
        case 0x93: case 0x94: case 0x9C: case 0x9D: return A_OTHER;
        default: return A_MARK;
    }
}

// The second byte of a Latin-1 letter after C3: not × (97) or ÷ (B7).
inline bool latinSecond(unsigned char c) { return c >= 0x80 && c <= 0xBF && c != 0x97 && c != 0xB7; }

// [from, to) holds nothing but ASCII and Latin-1 letters: the table's tier takes it.
inline bool tableCharactersOnly(const unsigned char* s, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] < 0x80) continue;
        if (s[i] == 0xE2 && i + 2 < to && markClass(s + i) != A_MARK) {
            i += 2;
            continue;
        }
        if (s[i] != 0xC3 || i + 1 >= to || !latinSecond(s[i + 1])) return false;
        ++i;
    }
    return true;
}

inline bool isWordPart(std::uint8_t k) { return (k & WORD_PARTS) != 0; }

// The rule status of a segment, as the break iterator gives it: that of the
// rule that joined its last character.
inline int asciiKind(std::uint8_t before, std::uint8_t last, std::size_t length) {
    if (last == A_LETTER) return KXA_LETTERS;
    if (last == A_DIGIT) return KXA_NUMBER;
    if (length < 2) return KXA_OTHER;
    return before == A_DIGIT ? KXA_NUMBER : KXA_LETTERS;  // a final '_'
}

// How many of the eight bytes at `s` are ASCII letters before the first that is not.
inline std::size_t asciiLetterRun(const unsigned char* s) {
    constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x8080808080808080ULL;
    std::uint64_t w;
    std::memcpy(&w, s, 8);
    // Upper case as lower; a byte's low seven bits pass 'a' - 1 but not 'z'.
    const std::uint64_t low = (w | 0x20 * ONES) & ~HIGH;
    const std::uint64_t letters = (low + (0x80 - 'a') * ONES) & ~(low + (0x7f - 'z') * ONES) & ~w & HIGH;
    const std::uint64_t others = ~letters & HIGH;
    return others == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(others)) / 8;
}

// Calls word(start, length, kind) for every word and number of the text
// [text, text + length), which holds the characters of this tier only and
// may be read up to eight bytes beyond.
template <typename Word>
inline void forEachTableWord(const char* text, std::size_t length, Word&& word) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t k = BYTE_CLASSES[s[i]];
        i += k == A_MARK ? 3 : 1;  // a mark starts no word
        if (!isWordPart(k)) continue;
        const std::size_t start = i - 1;
        std::uint8_t before = A_OTHER, last = k;
        while (i < length) {
            // Runs of ASCII letters, the most of any word, a block at a time.
            const std::size_t run = std::min(asciiLetterRun(s + i), length - i);
            if (run > 0) {
                before = run > 1 ? std::uint8_t{A_LETTER} : last;
                last = A_LETTER;
                i += run;
                if (run == 8) continue;
                if (i == length) break;
            }
            std::uint8_t next = BYTE_CLASSES[s[i]];
            if (isWordPart(next)) {
                before = last;
                last = next;
                ++i;
                continue;
            }
            const std::size_t width = next == A_MARK ? 3 : 1;
            if (next == A_MARK) next = markClass(s + i);
            const bool mid = (next == A_MID_BOTH && (last == A_LETTER || last == A_DIGIT)) ||
                             (next == A_MID_DIGITS && last == A_DIGIT);
            if (!mid || i + width >= length || BYTE_CLASSES[s[i + width]] != last) break;
            before = last;  // the character before the last is of the same class
            i += width + 1;
        }
        const int kind = asciiKind(before, last, i - start);
        if (kind != KXA_OTHER) word(start, i - start, kind);
    }
}

// The byte after `i` starts a new piece for the tiers: `i` is an ASCII blank
// or line end and the next byte is ASCII, which is always a word boundary.
inline bool cutsAfter(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace kxa
