#pragma once
// The code file of a text: CR LF lines, "KXCOD 1", the text's size in bytes
// and the CRC-32 of its bytes as 8 hex digits; then one coding a line: first
// line, last line, code word. Numbers are digit texts of any length.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/text.h"

namespace kx {

struct Coding {
    std::uint64_t first = 0, last = 0;
    std::string code;  // upper case: code words compare without regard to case
    friend bool operator==(const Coding&, const Coding&) = default;
};

// What the text was when it was coded.
struct TextStamp {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    friend bool operator==(const TextStamp&, const TextStamp&) = default;
};

struct CodeFile {
    TextStamp stamp;
    std::vector<Coding> codings;
};

std::string codeFileBytes(const CodeFile& file);
// Nothing for bytes that are no code file.
std::optional<CodeFile> parseCodeFile(std::string_view bytes);

// CRC-32 (IEEE 802.3), continued from `crc` (0 to start).
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);
// Every block of the file at `path` (host path), in order. Throws ReadFailure.
void forEachBlock(const std::string& path, const std::function<void(std::string_view)>& take);
// The stamp of the file at `path` (host path). Throws ReadFailure.
TextStamp stampOfText(const std::string& path);

inline constexpr std::size_t LONGEST_CODE_WORD = 32;
// 1 to 32 ASCII letters, digits, '_' or '-'.
bool isCodeWord(const Text& word);
// The compared and stored form: upper case.
std::string codeWordForm(const Text& word);

// The codings covering `line`, in file order.
std::vector<Coding> codingsAt(const std::vector<Coding>& codings, std::uint64_t line);

}  // namespace kx
