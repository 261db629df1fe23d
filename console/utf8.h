#pragma once
// The one UTF-8 decoder of the suite, strict: overlong forms, UTF-16
// surrogates and code points over U+10FFFF are invalid. Pure.
#include <string>
#include <string_view>

namespace kx {

// One UTF-8 sequence at the start of `bytes` (non-empty).
struct Utf8Step {
    char32_t codePoint;  // U+FFFD when not valid
    int length;          // bytes taken: the sequence's length, or 1 for an invalid byte
    bool valid;
    bool incomplete;     // `bytes` ended inside a sequence that was valid so far
};
Utf8Step decodeUtf8(std::string_view bytes);

// The longest sequence, in bytes.
inline constexpr std::size_t MAX_UTF8_LENGTH = 4;
// The mark a UTF-8 text may start with.
inline constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// How many of the first bytes of `bytes` are ASCII (below 0x80), found
// eight at a time: what a text that is mostly ASCII is checked with.
std::size_t asciiPrefix(std::string_view bytes);

// The UTF-8 bytes of `codePoint`, which must be a Unicode scalar value.
std::string encodeUtf8(char32_t codePoint);

}  // namespace kx
