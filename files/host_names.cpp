/*
 * Converts names between the program's code page and the host's bytes, through UTF-8 in a UTF-8
 * locale and unchanged in others. programName undoes hostName but can fail; shownName then falls
 * back to the host's bytes.
 */
#include "files/host_names.h"

#include "console/code_page.h"
#include "host/locale.h"
#include "console/utf8.h"

namespace kx {

namespace {

constexpr unsigned char FIRST_HIGH = 0x80;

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
        const Utf8Step step = decodeUtf8(std::string_view(host).substr(at));
        auto code = step.valid ? codeOfCodePoint(step.codePoint) : std::nullopt;
        // One invalid sequence, or one character the code page lacks, gives up the whole name, so
        // no partial name gets out.
        if (!code) return std::nullopt;
        name += static_cast<char>(*code);
        at += step.length;
    }
    return name;
}

Text shownName(const std::string& host) { return programName(host).value_or(host); }

}  // namespace kx
