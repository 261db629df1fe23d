#pragma once
// The code file of a text, version 2: CR LF lines; line 1 "KXCOD 2", the
// text's size in bytes and the CRC-32 of its bytes as 8 hex digits; then
//   H <line> <hash>...           the text's line hashes, up to 16 a line
//   C <first> <last> <CODE> [changed|lost]   one coding
//   S <first> <last> <CODE> <memo>           the memo of a coding
//   M <CODE> <memo>                          the memo of a code
// and lines of any other kind, kept byte for byte. Version 1 has no kind
// letters: "<first> <last> <CODE>". Numbers are digit texts of any length.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/text.h"
#include "console/text_input.h"

namespace kx {

// What a re-anchoring found a coding's lines to be; Changed and Lost stay
// in the file until the range is coded again or the coding removed.
enum class CodingMark { None, Changed, Lost };

struct Coding {
    std::uint64_t first = 0, last = 0;
    std::string code;  // upper case: code words compare without regard to case
    CodingMark mark = CodingMark::None;
    bool moved = false;  // re-anchored in memory to other lines than the file says
    std::string memo{};  // UTF-8, at most LONGEST_MEMO characters
    friend bool operator==(const Coding&, const Coding&) = default;
};

// The same range and code, whatever its mark and memo.
bool sameCoding(const Coding& a, const Coding& b);

// How a coding shows: `lineCount` is the text's.
enum class CodingState { Kept, Moved, Changed, Lost, PastEnd };
CodingState stateOf(const Coding& coding, std::uint64_t lineCount);
// "kept", "moved", "changed", "lost", "past-end".
const char* stateWord(CodingState state);

// What the text was when it was coded.
struct TextStamp {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    friend bool operator==(const TextStamp&, const TextStamp&) = default;
};

using LineHashes = std::vector<std::uint32_t>;

struct CodeFile {
    TextStamp stamp{};
    std::optional<LineHashes> lineHashes{};  // none in version 1 and for a very long text
    std::vector<Coding> codings{};
    std::map<std::string, std::string> codeMemos{};  // code -> memo, UTF-8
    std::vector<std::string> otherLines{};           // of kinds this version does not know
};

inline constexpr std::size_t LONGEST_MEMO = 255;
// The largest code file read: a bigger one is refused before it is read.
inline constexpr std::uint64_t LARGEST_CODE_FILE = 64ull << 20;

std::string codeFileBytes(const CodeFile& file);

// Why bytes are not read as a code file: "is no code file", "is larger than 64 MB".
struct NoCodeFile {
    std::string why;
};
// The code file `input` holds, read as a stream, its first line checked
// before anything else. Throws NoCodeFile, ReadFailure.
CodeFile readCodeFile(TextInput& input);
// The same for bytes in memory.
CodeFile parseCodeFile(std::string_view bytes);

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

// The lines of `first`..`last` that lie within a text of `lineCount` lines.
std::uint64_t linesWithin(const Coding& coding, std::uint64_t lineCount);
// a + b, the largest value where that overflows.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b);

}  // namespace kx
