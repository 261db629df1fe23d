#include "console/text.h"

#include <algorithm>

namespace kx {

int textLength(const Text& s) { return static_cast<int>(s.size()); }

int charCode(const Text& s, Where where) {
    if (s.empty()) raiseError(ILLEGAL_FUNCTION_CALL, where);
    return static_cast<unsigned char>(s.front());
}

Text charText(int code, Where where) {
    if (code < 0 || code > 255) raiseError(ILLEGAL_FUNCTION_CALL, where);
    return Text(1, static_cast<char>(code));
}

Text leftPart(const Text& s, int n, Where where) {
    if (n < 0) raiseError(ILLEGAL_FUNCTION_CALL, where);
    return s.substr(0, static_cast<std::size_t>(n));
}

Text rightPart(const Text& s, int n, Where where) {
    if (n < 0) raiseError(ILLEGAL_FUNCTION_CALL, where);
    const auto count = std::min(s.size(), static_cast<std::size_t>(n));
    return s.substr(s.size() - count);
}

Text repeatChar(int n, const Text& s, Where where) {
    if (n < 0 || s.empty()) raiseError(ILLEGAL_FUNCTION_CALL, where);
    if (static_cast<std::size_t>(n) > MAX_TEXT) raiseError(STRING_TOO_LONG, where);
    return Text(static_cast<std::size_t>(n), s.front());
}

Text joinText(const Text& a, const Text& b, Where where) {
    if (a.size() + b.size() > MAX_TEXT) raiseError(STRING_TOO_LONG, where);
    return a + b;
}

Text storableText(Text typed) {
    std::erase_if(typed, [](char c) { return c == '\x1a' || c == '\n'; });
    return typed;
}

}  // namespace kx
