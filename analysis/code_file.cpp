/*
 * Turns the bytes of a code file into a CodeFile and back, and holds the shared rules for code
 * words, line ranges and text stamps. Reading is a stream: readCodeFile checks the first line,
 * then feeds each later line to Lines, which sorts it by kind and ties the memos to their codings
 * once all lines are in. A bad field in a known kind of line refuses the whole file instead of
 * dropping that line. codeFileBytes writes what Lines reads, and crc32 and stampOfText give the
 * stamp that tells whether a text is still the one that was coded.
 */
#include "analysis/code_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "console/text_files.h"

namespace kx {
namespace {

// The blank belongs to the match, so stampLine can read the version right behind it.
constexpr std::string_view MAGIC = "KXCOD ";
constexpr int VERSION = 2;
// No limit on a line: readCodeFile gathers a longer one over several calls.
constexpr std::size_t READ_BLOCK = 1 << 16;
// Bounds what is read of a file of another sort before it is refused.
constexpr std::size_t LONGEST_FIRST_LINE = 4096;
constexpr std::size_t HASHES_A_LINE = 16;

// Entry n is what byte n leaves after eight steps, low bit first. For n = 128 seven shifts give 1
// and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Filled from the last digit, so leading zeros stay: 0x1A2B gives "00001a2b". hexNumber needs all
// eight.
std::string hex8(std::uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

std::optional<std::uint32_t> hexNumber(std::string_view text) {
    std::uint32_t value = 0;
    // The parse must end exactly at the eighth character, so "1234567g" and "0x123456" are
    // refused. Eight hex digits always fit 32 bits.
    if (text.size() != 8 || std::from_chars(text.data(), text.data() + 8, value, 16).ptr != text.data() + 8)
        return std::nullopt;
    return value;
}

// The next blank-separated field of `line` from `at`.
std::string_view field(std::string_view line, std::size_t& at) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    // Empty at the end of the line, which callers take as "no more fields". `at` stays on the
    // blank behind the field, where rest() expects it.
    return line.substr(start, at - start);
}

// The rest of the line after the blank that ends the last field.
std::string_view rest(std::string_view line, std::size_t at) {
    // Drops a single blank, so a memo that itself begins with blanks keeps them.
    return at < line.size() ? line.substr(at + 1) : std::string_view{};
}

// A digit text of any length; one beyond the 64-bit range reads as its largest
// value, a line past the end of any text.
std::optional<std::uint64_t> number(std::string_view digits) {
    // Signs and other characters are refused here, which leaves overflow as the one error
    // from_chars can still report.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Twenty nines, for example, become 18446744073709551615.
    if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
    return value;
}

struct StampLine {
    int version;
    TextStamp stamp;
};

// "KXCOD <version> <size> <crc>": the version a digit text ended by a blank.
std::optional<StampLine> stampLine(std::string_view line) {
    if (!line.starts_with(MAGIC)) return std::nullopt;
    std::size_t at = MAGIC.size();
    const std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view version = line.substr(at, end - at);
    // Compared as text, so "02" is refused, and the version is known to be one digit when it is
    // turned into a number below.
    if (version != "1" && version != "2") return std::nullopt;
    at = end;
    const auto size = number(field(line, at));
    const auto crc = hexNumber(field(line, at));
    if (!size || !crc) return std::nullopt;
    return StampLine{version[0] - '0', {*size, *crc}};
}

// Moves `at` past three fields, so a mark or a memo can be read next. Each field has its own
// statement because the order of reading matters.
std::optional<Coding> range(std::string_view line, std::size_t& at) {
    const auto first = number(field(line, at));
    const auto last = number(field(line, at));
    const std::string_view code = field(line, at);
    // Lines count from 1, and a coding of one line has first equal to last.
    if (!first || !last || *first == 0 || *last < *first || !isCodeWord(Text(code))) return std::nullopt;
    return Coding{*first, *last, codeWordForm(Text(code))};
}

// Reads the lines after the first, by kind.
class Lines {
public:
    explicit Lines(StampLine head) : version_(head.version) {
        file_.stamp = head.stamp;
        // hashes() appends to this list, so it must exist before the first H line; finish() drops
        // it again if it stayed empty.
        if (version_ == 2) file_.lineHashes.emplace();
    }

    void take(std::string_view line) {
        // Lines are split at LF alone, so the CR is still here. An empty line, such as the one
        // after the final LF, is skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) return;
        // Without a kind letter the range starts at the first character, and no mark is looked
        // for.
        if (version_ == 1) return coding(line, 0, false);
        std::size_t at = 0;
        const std::string_view kind = field(line, at);
        if (kind == "C")
            coding(line, at, true);
        else if (kind == "H")
            hashes(line, at);
        else if (kind == "S")
            codingMemo(line, at);
        else if (kind == "M")
            codeMemo(line, at);
        else
            file_.otherLines.emplace_back(line);
    }

    // Memos are matched here and not as they are read, so an S line may stand before its C line.
    // The file is moved out, so this is called once, at the end.
    CodeFile finish() {
        // No H line: a text too long for hashes (or one of no lines, which has nothing to follow).
        if (file_.lineHashes && file_.lineHashes->empty()) file_.lineHashes.reset();
        for (const Coding& memo : memos_) {
            auto it = std::find_if(file_.codings.begin(), file_.codings.end(),
                                   [&](const Coding& c) { return sameCoding(c, memo); });
            // A memo whose coding is not in the file makes the whole file unreadable.
            if (it == file_.codings.end()) fail();
            it->memo = memo.memo;
        }
        return std::move(file_);
    }

private:
    [[noreturn]] static void fail() { throw NoCodeFile{"is no code file"}; }

    void coding(std::string_view line, std::size_t at, bool marked) {
        auto c = range(line, at);
        if (!c) fail();
        const std::string_view mark = marked ? field(line, at) : std::string_view{};
        if (mark == "changed")
            c->mark = CodingMark::Changed;
        else if (mark == "lost")
            c->mark = CodingMark::Lost;
        else if (!mark.empty())
            fail();
        file_.codings.push_back(std::move(*c));
    }

    // Rows in line order, each starting where the last ended.
    void hashes(std::string_view line, std::size_t at) {
        LineHashes& kept = *file_.lineHashes;
        // After a first row of 16 hashes the next must say 17. A gap, a repeated row or a number
        // that does not parse compares unequal and fails.
        if (number(field(line, at)) != kept.size() + 1) fail();
        for (std::string_view h = field(line, at); !h.empty(); h = field(line, at)) {
            const auto value = hexNumber(h);
            if (!value) fail();
            kept.push_back(*value);
        }
    }

    void codingMemo(std::string_view line, std::size_t at) {
        // The Coding here just carries range, code and memo until finish() finds the real one.
        auto c = range(line, at);
        if (!c) fail();
        c->memo = std::string(rest(line, at));
        memos_.push_back(std::move(*c));
    }

    void codeMemo(std::string_view line, std::size_t at) {
        const std::string_view code = field(line, at);
        if (!isCodeWord(Text(code))) fail();
        // A later M line for the same code replaces the earlier one.
        file_.codeMemos[codeWordForm(Text(code))] = std::string(rest(line, at));
    }

    int version_;
    CodeFile file_;
    std::vector<Coding> memos_;
};

// C and S lines both use this, so a memo finds its coding again when the file is read.
std::string numberedRange(const Coding& c) {
    return std::to_string(c.first) + " " + std::to_string(c.last) + " " + c.code;
}

// The word brings its own blank, so an unmarked coding ends right after its code.
const char* markWord(CodingMark mark) {
    switch (mark) {
        case CodingMark::Changed: return " changed";
        case CodingMark::Lost: return " lost";
        case CodingMark::None: break;
    }
    return "";
}

}  // namespace

// Codes are compared byte for byte, so both must already be in the form codeWordForm gives.
bool sameCoding(const Coding& a, const Coding& b) {
    return a.first == b.first && a.last == b.last && a.code == b.code;
}

CodingState stateOf(const Coding& coding, std::uint64_t lineCount) {
    if (coding.mark == CodingMark::Lost) return CodingState::Lost;
    if (coding.last > lineCount) return CodingState::PastEnd;
    if (coding.mark == CodingMark::Changed) return CodingState::Changed;
    return coding.moved ? CodingState::Moved : CodingState::Kept;
}

const char* stateWord(CodingState state) {
    switch (state) {
        case CodingState::Kept: return "kept";
        case CodingState::Moved: return "moved";
        case CodingState::Changed: return "changed";
        case CodingState::Lost: return "lost";
        case CodingState::PastEnd: return "past-end";
    }
    return "";
}

std::string codeFileBytes(const CodeFile& file) {
    // The version written is the current one, whatever was read, so a version 1 file becomes
    // version 2 with its next write.
    std::string bytes = std::string(MAGIC) + std::to_string(VERSION) + " " + std::to_string(file.stamp.size) + " " +
                        hex8(file.stamp.crc) + "\r\n";
    if (file.lineHashes)
        for (std::size_t i = 0; i < file.lineHashes->size(); i += HASHES_A_LINE) {
            // Rows are numbered by their first line: 20 hashes give "H 1" with 16 and "H 17" with
            // 4.
            bytes += "H " + std::to_string(i + 1);
            for (std::size_t k = i; k < std::min(i + HASHES_A_LINE, file.lineHashes->size()); ++k)
                bytes += " " + hex8((*file.lineHashes)[k]);
            bytes += "\r\n";
        }
    for (const Coding& c : file.codings) bytes += "C " + numberedRange(c) + markWord(c.mark) + "\r\n";
    // An empty memo is not written, so setting one to empty removes it from the file.
    for (const Coding& c : file.codings)
        if (!c.memo.empty()) bytes += "S " + numberedRange(c) + " " + c.memo + "\r\n";
    for (const auto& [code, memo] : file.codeMemos)
        if (!memo.empty()) bytes += "M " + code + " " + memo + "\r\n";
    for (const std::string& line : file.otherLines) bytes += line + "\r\n";
    return bytes;
}

CodeFile readCodeFile(TextInput& input) {
    Text line;
    input.takeUntil(line, LONGEST_FIRST_LINE, "\n");
    if (line.ends_with('\r')) line.pop_back();
    const auto head = stampLine(line);
    // Comes before the verdict, so a failed read is reported as that and not as a file of another
    // kind.
    input.check();
    // Any other byte here means the first line went on past its limit.
    if (!head || (input.peek() != '\n' && input.peek() != NO_BYTE)) throw NoCodeFile{"is no code file"};
    Lines lines(*head);
    while (input.peek() != NO_BYTE) {
        input.advance();  // the LF
        line.clear();
        for (;;) {
            // A call that adds nothing has met the LF or the end; that closes the line.
            const std::size_t before = line.size();
            input.takeUntil(line, READ_BLOCK, "\n");
            // Counted while reading, so the limit also holds for parseCodeFile, which tests no
            // size beforehand.
            if (input.consumed() > LARGEST_CODE_FILE) throw NoCodeFile{"is larger than 64 MB"};
            if (line.size() == before) break;
        }
        lines.take(line);
    }
    // Before finish(), so a file cut short by a read failure is not taken for a whole one.
    input.check();
    return lines.finish();
}

CodeFile parseCodeFile(std::string_view bytes) {
    MemorySource source{std::string(bytes)};
    return readCodeFile(source);
}

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
    static const auto table = makeCrcTable();
    // Inverted on the way in and out, so a result can be passed back in: the CRC of "ab" continued
    // with "c" is that of "abc".
    crc = ~crc;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The buffer is reused, so a view is good only during its call.
void forEachBlock(const std::string& path, const std::function<void(std::string_view)>& take) {
    auto source = openText(path);
    Text block;
    for (;;) {
        block.clear();
        source->takeUntil(block, READ_BLOCK, {});
        if (block.empty()) break;
        take(block);
    }
    // A failure surfaces after the loop, when `take` may already have had the blocks before it.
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
        // No blank is allowed, so a code word is always a single field of a line.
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

std::uint64_t linesWithin(const Coding& coding, std::uint64_t lineCount) {
    if (coding.first > lineCount) return 0;
    return std::min(coding.last, lineCount) - coding.first + 1;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    // Compares against the room left above b, because the sum itself could already have wrapped.
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace kx
