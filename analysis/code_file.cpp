#include "analysis/code_file.h"

#include <array>
#include <charconv>
#include <functional>
#include <limits>

#include "console/text_files.h"

namespace kx {
namespace {

constexpr std::string_view MAGIC = "KXCOD 1";
constexpr std::size_t READ_BLOCK = 1 << 16;

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::string hex8(std::uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

// The next blank-separated field of `line` from `at`.
std::string_view field(std::string_view line, std::size_t& at) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    return line.substr(start, at - start);
}

// A digit text of any length; one beyond the 64-bit range reads as its largest
// value, a line past the end of any text.
std::optional<std::uint64_t> number(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
    return value;
}

std::optional<TextStamp> stampLine(std::string_view line) {
    if (line.substr(0, MAGIC.size()) != MAGIC) return std::nullopt;
    std::size_t at = MAGIC.size();
    const auto size = number(field(line, at));
    const std::string_view crc = field(line, at);
    std::uint32_t value = 0;
    if (!size || crc.size() != 8 ||
        std::from_chars(crc.data(), crc.data() + 8, value, 16).ptr != crc.data() + 8)
        return std::nullopt;
    return TextStamp{*size, value};
}

std::optional<Coding> codingLine(std::string_view line) {
    std::size_t at = 0;
    const auto first = number(field(line, at));
    const auto last = number(field(line, at));
    const std::string_view code = field(line, at);
    if (!first || !last || *first == 0 || *last < *first || !isCodeWord(Text(code))) return std::nullopt;
    return Coding{*first, *last, codeWordForm(Text(code))};
}

}  // namespace

std::string codeFileBytes(const CodeFile& file) {
    std::string bytes = std::string(MAGIC) + " " + std::to_string(file.stamp.size) + " " + hex8(file.stamp.crc) + "\r\n";
    for (const Coding& c : file.codings)
        bytes += std::to_string(c.first) + " " + std::to_string(c.last) + " " + c.code + "\r\n";
    return bytes;
}

std::optional<CodeFile> parseCodeFile(std::string_view bytes) {
    CodeFile file;
    bool first = true;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (first) {
            const auto stamp = stampLine(line);
            if (!stamp) return std::nullopt;
            file.stamp = *stamp;
            first = false;
        } else if (!line.empty()) {
            const auto coding = codingLine(line);
            if (!coding) return std::nullopt;
            file.codings.push_back(*coding);
        }
    }
    if (first) return std::nullopt;
    return file;
}

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
    static const auto table = makeCrcTable();
    crc = ~crc;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void forEachBlock(const std::string& path, const std::function<void(std::string_view)>& take) {
    auto source = openText(path);
    Text block;
    for (;;) {
        block.clear();
        source->takeUntil(block, READ_BLOCK, {});
        if (block.empty()) break;
        take(block);
    }
    source->check();
}

TextStamp stampOfText(const std::string& path) {
    TextStamp stamp;
    forEachBlock(path, [&stamp](std::string_view block) {
        stamp.size += block.size();
        stamp.crc = crc32(stamp.crc, block);
    });
    return stamp;
}

bool isCodeWord(const Text& word) {
    if (word.empty() || word.size() > LONGEST_CODE_WORD) return false;
    for (char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string codeWordForm(const Text& word) {
    std::string form = word;
    for (char& c : form)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return form;
}

std::vector<Coding> codingsAt(const std::vector<Coding>& codings, std::uint64_t line) {
    std::vector<Coding> at;
    for (const Coding& c : codings)
        if (c.first <= line && line <= c.last) at.push_back(c);
    return at;
}

}  // namespace kx
