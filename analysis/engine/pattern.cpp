// Search terms: their compared forms, matched as globs over code points, and
// the search for lines that may hold a hit, which lets the search skip every
// other line as grep does.
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engine/kxanalysis.h"
#include "analysis/engine/regex_terms.h"
#include "analysis/engine/segmenter.h"
#include "analysis/engine/unicode_text.h"

struct kxa_pattern {
    struct Term {
        std::u32string glob;  // compared form, with '*' and '?'
        std::string needle;   // its longest ASCII literal, lower-cased; empty: every line
    };
    std::vector<Term> terms;
    std::vector<std::unique_ptr<kxa::RegexTerm>> expressions;  // the /RE/ terms
    int options = 0;
    bool everyLine = false;
};

namespace kxa {

namespace {

std::u32string codePoints(std::string_view utf8) {
    const icu::UnicodeString s = toUnicode(utf8);
    std::u32string out;
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out.push_back(static_cast<char32_t>(s.char32At(i)));
    return out;
}

// The wildcard match of console/name_case.h over code points: the engine
// links only ICU, so it keeps a copy of its own. `word` holds code points, or
// ASCII bytes (the usual word, matched without a conversion).
template <typename Word>
bool globMatches(std::u32string_view glob, const Word& word) {
    std::size_t g = 0, w = 0, starG = std::u32string_view::npos, starW = 0;
    while (w < word.size()) {
        if (g < glob.size() && (glob[g] == U'?' || glob[g] == static_cast<char32_t>(word[w]))) {
            ++g;
            ++w;
        } else if (g < glob.size() && glob[g] == U'*') {
            starG = g++;
            starW = w;
        } else if (starG != std::u32string_view::npos) {
            g = starG + 1;
            w = ++starW;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == U'*') ++g;
    return g == glob.size();
}

inline unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

std::string longestAsciiLiteral(std::string_view folded) {
    std::string best, run;
    for (std::size_t i = 0; i <= folded.size(); ++i) {
        const unsigned char c = i < folded.size() ? static_cast<unsigned char>(folded[i]) : 0;
        if (c != 0 && c < 0x80 && c != '*' && c != '?') {
            run.push_back(static_cast<char>(lowerAscii(c)));
            continue;
        }
        if (run.size() > best.size()) best = run;
        run.clear();
    }
    return best;
}

// The foldings in force, as bits: the compared form of some characters holds ASCII under some only.
constexpr unsigned CASE_KEPT = 1, SIMPLE_FOLD = 2, FULL_FOLD = 4, EVERY_FOLD = 7;

unsigned foldingOf(int options) {
    if ((options & KXA_CASE) != 0) return CASE_KEPT;
    return (options & KXA_FULL_FOLD) != 0 ? FULL_FOLD : SIMPLE_FOLD;
}

// The foldings under which the compared form of the character at `i` holds
// ASCII (ICU's case folding and NFC, checked over every code point by a
// test): a line with one may hold a hit that no byte search for the literal
// finds. Under simple folding ſ and the Kelvin sign; under full folding also
// ß, ẞ, İ, ŉ, ẚ and the ligatures ﬀ..ﬆ; under any, the Greek question mark
// and varia, whose NFC is ASCII.
unsigned foldingsToAscii(const unsigned char* s, std::size_t i, std::size_t n) {
    const auto at = [&](std::size_t k) -> unsigned { return i + k < n ? s[i + k] : 0u; };
    switch (s[i]) {
        case 0xC3: return at(1) == 0x9F ? FULL_FOLD : 0;
        case 0xC4: return at(1) == 0xB0 ? FULL_FOLD : 0;
        case 0xC5: return at(1) == 0x89 ? FULL_FOLD : at(1) == 0xBF ? SIMPLE_FOLD | FULL_FOLD : 0;
        case 0xCD: return at(1) == 0xBE ? EVERY_FOLD : 0;
        case 0xE1:
            if (at(1) == 0xBA && (at(2) == 0x9A || at(2) == 0x9E)) return FULL_FOLD;
            return at(1) == 0xBF && at(2) == 0xAF ? EVERY_FOLD : 0;
        case 0xE2: return at(1) == 0x84 && at(2) == 0xAA ? EVERY_FOLD : 0;
        case 0xEF: return at(1) == 0xAC && at(2) >= 0x80 && at(2) <= 0x86 ? FULL_FOLD : 0;
        default: return 0;
    }
}

bool needleAt(const unsigned char* s, std::size_t i, std::size_t n, std::string_view needle) {
    if (i + needle.size() > n) return false;
    for (std::size_t k = 1; k < needle.size(); ++k)
        if (lowerAscii(s[i + k]) != static_cast<unsigned char>(needle[k])) return false;
    return true;
}

// The first position at or after `from` where `needle` (lower-case ASCII)
// occurs in any case, or a character folding to ASCII starts; n when none.
// Sixteen bytes at a time: the first two bytes of the needle, case folded
// where they are letters, and every lead byte from 0xC3 up.
std::size_t findCandidate(const unsigned char* s, std::size_t n, std::size_t from, std::string_view needle,
                          unsigned folding) {
    const auto first = static_cast<unsigned char>(needle[0]);
    const auto second = static_cast<unsigned char>(needle.size() > 1 ? needle[1] : 0);
    const auto foldMask = [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? 0x20 : 0); };
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i want1 = _mm_set1_epi8(static_cast<char>(first)), fold1 = _mm_set1_epi8(foldMask(first));
    const __m128i want2 = _mm_set1_epi8(static_cast<char>(second)), fold2 = _mm_set1_epi8(foldMask(second));
    const __m128i highLead = _mm_set1_epi8(static_cast<char>(0xC2 ^ 0x80));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    for (; i + 17 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        __m128i hit = _mm_cmpeq_epi8(_mm_or_si128(a, fold1), want1);
        if (second != 0) hit = _mm_and_si128(hit, _mm_cmpeq_epi8(_mm_or_si128(b, fold2), want2));
        // Bytes from 0xC3 up, compared as signed after flipping the top bit.
        const __m128i lead = _mm_cmpgt_epi8(_mm_xor_si128(a, flip), highLead);
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(hit, lead)));
        while (bits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bits));
            bits &= bits - 1;
            if (s[at] >= 0xC3 ? (foldingsToAscii(s, at, n) & folding) != 0 : needleAt(s, at, n, needle)) return at;
        }
    }
#endif
    for (; i < n; ++i) {
        const unsigned char c = s[i];
        if (lowerAscii(c) == first && needleAt(s, i, n, needle)) return i;
        if (c >= 0xC3 && (foldingsToAscii(s, i, n) & folding) != 0) return i;
    }
    return n;
}

}  // namespace

kxa_pattern* newPattern(const char* const* terms, const std::size_t* lengths, std::size_t count, int options) {
    auto* made = new (std::nothrow) kxa_pattern;
    if (made == nullptr) return nullptr;
    made->options = options;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view typed(terms[i], lengths[i]);
        if (isRegexTerm(typed)) {
            std::string error;
            if (auto expression = RegexTerm::compile(typed, (options & KXA_CASE) != 0, error)) {
                if (expression->needle().empty()) made->everyLine = true;
                made->expressions.push_back(std::move(expression));
            }
            continue;
        }
        std::string folded;
        if (!appendFolded(typed, options, folded)) continue;
        if (folded.empty()) continue;
        kxa_pattern::Term term{codePoints(folded), longestAsciiLiteral(folded)};
        if (term.needle.empty()) made->everyLine = true;
        made->terms.push_back(std::move(term));
    }
    if (made->terms.empty() && made->expressions.empty()) {
        delete made;
        return nullptr;
    }
    return made;
}

std::size_t patternCandidate(const kxa_pattern* p, const char* text, std::size_t length, std::size_t from) {
    if (from >= length) return length;
    if (p->everyLine) return from;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t best = length;
    for (const kxa_pattern::Term& term : p->terms) best = std::min(best, findCandidate(s, best, from, term.needle, foldingOf(p->options)));
    for (const auto& expression : p->expressions)
        best = std::min(best, findCandidate(s, best, from, expression->needle(), foldingOf(p->options)));
    if (best == length) return length;
    while (best > from && s[best - 1] != '\n' && s[best - 1] != '\r') --best;
    return best;
}

// An ASCII word as its compared form: itself, lower-cased unless case counts.
struct AsciiWord {
    const char* bytes;
    std::size_t length;
    bool caseCounts;
    std::size_t size() const { return length; }
    char32_t operator[](std::size_t i) const {
        const auto c = static_cast<unsigned char>(bytes[i]);
        return caseCounts ? c : lowerAscii(c);
    }
};

bool isAscii(const char* word, std::size_t length) {
    return std::all_of(word, word + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether an /RE/ term matches the word's compared form.
bool expressionMatches(const kxa_pattern* p, const char* word, std::size_t length) {
    if (p->expressions.empty()) return false;
    std::string folded;
    if (!appendFolded(std::string_view(word, length), p->options, folded)) return false;
    return std::any_of(p->expressions.begin(), p->expressions.end(), [&](const auto& e) { return e->matches(folded); });
}

int patternMatch(const kxa_pattern* p, const char* word, std::size_t length) {
    if (expressionMatches(p, word, length)) return 1;
    if (isAscii(word, length)) {
        const AsciiWord w{word, length, (p->options & KXA_CASE) != 0};
        for (const kxa_pattern::Term& term : p->terms)
            if (globMatches(term.glob, w)) return 1;
        return 0;
    }
    std::string folded;
    if (!appendFolded(std::string_view(word, length), p->options, folded)) return 0;
    const std::u32string w = codePoints(folded);
    for (const kxa_pattern::Term& term : p->terms)
        if (globMatches(term.glob, w)) return 1;
    return 0;
}

}  // namespace kxa

namespace kxa {
void freePattern(kxa_pattern* p) { delete p; }

std::size_t patternError(const char* term, std::size_t length, int options, char* out, std::size_t capacity) {
    const std::string_view typed(term, length);
    std::string error;
    if (isRegexTerm(typed)) RegexTerm::compile(typed, (options & KXA_CASE) != 0, error);
    return copyOut(error, out, capacity);
}
}  // namespace kxa
