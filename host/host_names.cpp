/*
 * Converts file names between code page 437 and the locale's encoding, byte by byte outward, whole
 * or not at all inward.
 */
#include "host/host_names.h"

#include "console/code_page.h"
#include "console/utf8.h"
#include "console/utf8_lines.h"
#include "host/locale.h"

namespace kx {

namespace {

constexpr unsigned char FIRST_HIGH = 0x80;

}  // namespace

std::string hostName(const Text& name) {
    if (!localeIsUtf8()) return name;
    std::string host;
    for (char c : name) {
        // Where char is signed, 0x82 (é) would compare as negative and go out unchanged instead of
        // as C3 A9.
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
    if (!appendCodePage437(host, name)) return std::nullopt;
    return name;
}

// A name that fell back does not survive hostName, which would encode each high byte again.
Text shownName(const std::string& host) { return programName(host).value_or(host); }

}  // namespace kx
