#pragma once
// The one UTF-8 decoder of the suite, strict: overlong forms, UTF-16
// surrogates and code points over U+10FFFF are invalid. Pure.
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

}  // namespace kx
