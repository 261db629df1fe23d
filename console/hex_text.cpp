/*
 * Writes each byte as two hex digits, high half first, and reads such pairs back. Empty input
 * gives empty output both ways, which differs from the missing result for bad input.
 */
#include "console/hex_text.h"

namespace kx {
namespace {

constexpr char HEX[] = "0123456789abcdef";

// Upper-case digits give -1, so fromHex refuses them.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Text toHex(std::string_view bytes) {
    Text hex;
    hex.reserve(2 * bytes.size());
    for (char c : bytes) {
        // A negative char would index outside HEX after the shift.
        const auto byte = static_cast<unsigned char>(c);
        hex += HEX[byte >> 4];
        hex += HEX[byte & 0x0f];
    }
    return hex;
}

std::optional<Text> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Text bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "1b" gives 1 * 16 + 11 = 27.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace kx
