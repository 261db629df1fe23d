#include "files/host_names.h"

#include "console/code_page.h"
#include "host/locale.h"

namespace kx {

namespace {

constexpr unsigned char FIRST_HIGH = 0x80;

// The code point of the UTF-8 sequence at `at` (moved past it); nothing when
// it is no two- or three-byte sequence, the longest a code page 437 glyph needs.
std::optional<char32_t> takeUtf8(const std::string& bytes, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char lead = byte(at);
    std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
    if (length == 0 || at + length > bytes.size()) return std::nullopt;
    char32_t point = lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < (length == 2 ? 0x80u : 0x800u)) return std::nullopt;  // an overlong form
    at += length;
    return point;
}

}  // namespace

std::string hostName(const Text& name) {
    if (!localeIsUtf8()) return name;
    std::string host;
    for (char c : name) {
        auto code = static_cast<unsigned char>(c);
        if (code < FIRST_HIGH)
            host += c;
        else
            host += encodeUtf8(codePointOf(code));
    }
    return host;
}

std::optional<Text> programName(const std::string& host) {
    if (!localeIsUtf8()) return host;
    Text name;
    for (std::size_t at = 0; at < host.size();) {
        if (static_cast<unsigned char>(host[at]) < FIRST_HIGH) {
            name += host[at++];
            continue;
        }
        auto point = takeUtf8(host, at);
        auto code = point ? codeOfCodePoint(*point) : std::nullopt;
        if (!code) return std::nullopt;
        name += static_cast<char>(*code);
    }
    return name;
}

Text shownName(const std::string& host) { return programName(host).value_or(host); }

}  // namespace kx
