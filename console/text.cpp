/*
 * Byte-wise helpers on Text; a bad argument goes to raiseError with the caller's `where`.
 */
#include "console/text.h"

#include <algorithm>

namespace kx {

int textLength(const Text& s) { return static_cast<int>(s.size()); }

int charCode(const Text& s, Where where) {
    if (s.empty()) raiseError(ILLEGAL_FUNCTION_CALL, where);
    // Through unsigned char, byte 0xE9 gives 233 even where char is signed.
    return static_cast<unsigned char>(s.front());
}

Text charText(int code, Where where) {
    if (code < 0 || code > 255) raiseError(ILLEGAL_FUNCTION_CALL, where);
    return Text(1, static_cast<char>(code));
}

Text leftPart(const Text& s, int n, Where where) {
    if (n < 0) raiseError(ILLEGAL_FUNCTION_CALL, where);
    // substr stops at the end: n = 10 on three characters gives all three.
    return s.substr(0, static_cast<std::size_t>(n));
}

Text storableText(Text typed) {
    std::erase_if(typed, [](char c) { return c == '\x1a' || c == '\n'; });
    return typed;
}

}  // namespace kx
