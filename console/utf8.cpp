/*
 * Decodes one UTF-8 sequence at a time, encodes single code points and measures leading ASCII. The
 * lead byte sets the length, and each later byte is checked before its bits are added. A bad or
 * cut sequence gives the replacement character with length 1, so a caller stepping by length still
 * moves on.
 */
#include "console/utf8.h"

#include <cstdint>

#include "console/byte_blocks.h"

namespace kx {

namespace {

constexpr char32_t replacement = U'\uFFFD';

// The length of the sequence a lead byte starts; 0 for no lead byte.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The range the byte after a lead must keep, which shuts out the overlong
// forms, the surrogates and everything past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
    if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
    if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

constexpr Utf8Step invalidByte{replacement, 1, false, false};

}  // namespace

Utf8Step decodeUtf8(std::string_view bytes) {
    // `bytes` must not be empty: the lead is read unchecked.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const int length = sequenceLength(lead);
    if (length == 0) return invalidByte;
    if (length == 1) return {lead, 1, true, false};
    // The mask keeps the lead's own bits: for E2 82 AC it is 0x0F, so the code goes from 2 to 0x82
    // to 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // The bytes before the end have all fitted by now: E2 82 alone is incomplete, while E2 41
        // is invalid.
        if (static_cast<std::size_t>(k) == bytes.size()) return {replacement, 1, false, true};
        const auto b = static_cast<unsigned char>(bytes[k]);
        if (k == 1 ? !secondByteFits(lead, b) : !isContinuation(b)) return invalidByte;
        code = (code << 6) | (b & 0x3F);
    }
    return {code, length, true, false};
}

std::string encodeUtf8(char32_t codePoint) {
    const auto byte = [](char32_t v) { return static_cast<char>(v); };
    if (codePoint < 0x80) return {byte(codePoint)};
    // 0xE9 becomes C3 A9.
    if (codePoint < 0x800) return {byte(0xC0 | (codePoint >> 6)), byte(0x80 | (codePoint & 0x3F))};
    if (codePoint < 0x10000) {
        return {byte(0xE0 | (codePoint >> 12)), byte(0x80 | ((codePoint >> 6) & 0x3F)),
                byte(0x80 | (codePoint & 0x3F))};
    }
    return {byte(0xF0 | (codePoint >> 18)), byte(0x80 | ((codePoint >> 12) & 0x3F)),
            byte(0x80 | ((codePoint >> 6) & 0x3F)), byte(0x80 | (codePoint & 0x3F))};
}

namespace {

bool asciiWord(const char* bytes) { return (blocks::load(bytes) & blocks::HIGH) == 0; }

}  // namespace

// For 13 ASCII bytes the first loop takes 8 and the word at offsets 5 to 12 settles the rest.
// Where that word fails, or the text is under 8 bytes, single steps find the end.
std::size_t asciiPrefix(std::string_view bytes) {
    constexpr std::size_t WORD = sizeof(std::uint64_t);
    std::size_t at = 0;
    while (at + WORD <= bytes.size() && asciiWord(bytes.data() + at)) at += WORD;
    // The last word, which may overlap the one before it, settles most texts at once.
    if (at < bytes.size() && bytes.size() >= WORD && at + WORD > bytes.size() && asciiWord(bytes.end() - WORD))
        return bytes.size();
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

}  // namespace kx
