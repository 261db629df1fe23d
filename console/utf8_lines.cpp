/*
 * Turns the UTF-8 bytes of a line into one code page 437 code per character and back. Decoding can
 * lose detail, so decodeUtf8Line keeps the original bytes wherever the codes would encode
 * differently, and utf8LineBytes prefers them for writing. The placeholder flags recorded on the
 * way let findShownText reject matches on cells that stand for something else.
 */
#include "console/utf8_lines.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/code_page.h"
#include "console/utf8.h"

namespace kx {
namespace {

constexpr char32_t LAST_ASCII = 0x7F;

// A letter and the combining mark after it that together are a character of
// code page 437.
struct Composition {
    char base;
    char32_t mark;
    char32_t composed;
};

constexpr char32_t GRAVE = 0x0300, ACUTE = 0x0301, CIRCUMFLEX = 0x0302, TILDE = 0x0303, DIAERESIS = 0x0308,
                   RING = 0x030A, CEDILLA = 0x0327;

constexpr std::array<Composition, 31> COMPOSITIONS{{
    {'A', DIAERESIS, U'\u00C4'}, {'A', RING, U'\u00C5'},      {'C', CEDILLA, U'\u00C7'},
    {'E', ACUTE, U'\u00C9'},     {'N', TILDE, U'\u00D1'},     {'O', DIAERESIS, U'\u00D6'},
    {'U', DIAERESIS, U'\u00DC'}, {'a', GRAVE, U'\u00E0'},     {'a', ACUTE, U'\u00E1'},
    {'a', CIRCUMFLEX, U'\u00E2'}, {'a', DIAERESIS, U'\u00E4'}, {'a', RING, U'\u00E5'},
    {'c', CEDILLA, U'\u00E7'},   {'e', GRAVE, U'\u00E8'},     {'e', ACUTE, U'\u00E9'},
    {'e', CIRCUMFLEX, U'\u00EA'}, {'e', DIAERESIS, U'\u00EB'}, {'i', GRAVE, U'\u00EC'},
    {'i', ACUTE, U'\u00ED'},     {'i', CIRCUMFLEX, U'\u00EE'}, {'i', DIAERESIS, U'\u00EF'},
    {'n', TILDE, U'\u00F1'},     {'o', GRAVE, U'\u00F2'},     {'o', ACUTE, U'\u00F3'},
    {'o', CIRCUMFLEX, U'\u00F4'}, {'o', DIAERESIS, U'\u00F6'}, {'u', GRAVE, U'\u00F9'},
    {'u', ACUTE, U'\u00FA'},     {'u', CIRCUMFLEX, U'\u00FB'}, {'u', DIAERESIS, U'\u00FC'},
    {'y', DIAERESIS, U'\u00FF'},
}};

std::optional<char32_t> composed(char32_t base, char32_t mark) {
    for (const Composition& c : COMPOSITIONS)
        if (static_cast<char32_t>(c.base) == base && c.mark == mark) return c.composed;
    return std::nullopt;
}

std::optional<unsigned char> codeOf(char32_t codePoint) {
    if (codePoint <= LAST_ASCII) return static_cast<unsigned char>(codePoint);
    return codeOfCodePoint(codePoint);
}

}  // namespace

Utf8Line decodeUtf8Line(std::string text) {
    Utf8Line line;
    // In an ASCII line the bytes already are the codes, so the text moves over whole and nothing
    // is kept; an empty line ends here too.
    if (asciiPrefix(text) == text.size()) {
        line.codes = std::move(text);
        return line;
    }
    // A view into `text`, which must stay unmoved until the loop is done.
    const std::string_view bytes = text;
    line.codes.reserve(bytes.size());
    std::vector<bool> placeholders;
    bool folded = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Step step = decodeUtf8(bytes.substr(at));
        at += static_cast<std::size_t>(step.length);
        std::optional<unsigned char> code = step.valid ? codeOf(step.codePoint) : std::nullopt;
        // Tried only when there is no exact code. A look-alike encodes back to another character,
        // so the bytes must be kept.
        if (!code && step.valid && (code = lookAlikeOf(step.codePoint))) folded = true;
        // An invalid byte has U+FFFD here and so takes no mark. The size check guards decodeUtf8,
        // which needs at least one byte; a mark that composes nothing stays unread for the next
        // pass.
        if (code && step.codePoint <= LAST_ASCII && at < bytes.size()) {
            const Utf8Step mark = decodeUtf8(bytes.substr(at));
            const auto letter = mark.valid ? composed(step.codePoint, mark.codePoint) : std::nullopt;
            if (letter) {
                // For e and U+0301, bytes 65 CC 81, this gives the one code 130 and moves `at`
                // past all three. Code 130 would encode as C3 A9, hence `folded`.
                code = codeOfCodePoint(*letter);
                at += static_cast<std::size_t>(mark.length);
                folded = true;
            }
        }
        line.codes += static_cast<char>(code.value_or(PLACEHOLDER));
        // The black square has code 254 of its own, so only this flag tells a placeholder from a
        // real character.
        placeholders.push_back(!code);
    }
    const bool anyPlaceholder = std::find(placeholders.begin(), placeholders.end(), true) != placeholders.end();
    if (anyPlaceholder || folded) line.kept.bytes = std::move(text);
    if (anyPlaceholder) line.kept.placeholders = std::move(placeholders);
    return line;
}

std::string encodeUtf8Line(const Text& codes) {
    std::string bytes;
    bytes.reserve(codes.size());
    for (const char c : codes) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= LAST_ASCII)
            bytes += c;
        else
            bytes += encodeUtf8(codePointOf(code));
    }
    return bytes;
}

bool appendCodePage437(std::string_view utf8, std::string& out) {
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = decodeUtf8(utf8.substr(at));
        const std::optional<unsigned char> code = step.valid ? codeOf(step.codePoint) : std::nullopt;
        if (!code) return false;
        out += static_cast<char>(*code);
        at += static_cast<std::size_t>(step.length);
    }
    return true;
}

// Kept bytes win without a comparison, so whoever changes the codes must drop the kept line too.
std::string utf8LineBytes(const Text& codes, const KeptLine& kept) {
    return kept.empty() ? encodeUtf8Line(codes) : kept.bytes;
}

int findShownText(const Text& codes, const std::vector<bool>& placeholders, const Text& term) {
    if (codes.empty()) return 0;
    const auto placeholderIn = [&](std::size_t from, std::size_t length) {
        // Clipped to the flags there are: a line without placeholders has none, so no match in it
        // is rejected.
        const std::size_t end = std::min(from + length, placeholders.size());
        return from < end && std::find(placeholders.begin() + static_cast<std::ptrdiff_t>(from),
                                       placeholders.begin() + static_cast<std::ptrdiff_t>(end), true) !=
                                 placeholders.begin() + static_cast<std::ptrdiff_t>(end);
    };
    // Going on from `at + 1` finds a match that overlaps a rejected one: codes 254 254, only the
    // first flagged, searched for 254, give 2.
    for (auto at = codes.find(term); at != Text::npos; at = codes.find(term, at + 1))
        if (!placeholderIn(at, term.size())) return static_cast<int>(at) + 1;
    return 0;
}

}  // namespace kx
