#pragma once
// The two tiers of word segmentation, which give one result: the text is cut
// at ASCII blanks and line ends followed by an ASCII byte (always word
// boundaries); stretches of ASCII and Latin-1 letters go to the table of
// ascii_words.h, the others to ICU's word break iterator.
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include "analysis/engine/ascii_words.h"

namespace kxa {

// The kind of a segment from the break iterator's rule status.
int kindOfStatus(int32_t status);

}  // namespace kxa

struct kxa_segmenter {
    std::unique_ptr<icu::BreakIterator> words;  // this thread's clone
    UText* text = nullptr;

    kxa_segmenter() = default;
    kxa_segmenter(const kxa_segmenter&) = delete;
    kxa_segmenter& operator=(const kxa_segmenter&) = delete;
    ~kxa_segmenter() {
        words.reset();  // before the text it was set to
        utext_close(text);
    }

    // ICU on [text, text + length); word(start, length, kind), offsets from `text`.
    template <typename Word>
    bool icuWords(const char* at, std::size_t length, std::size_t base, Word&& word);

    // Both tiers over [text, text + length), which may be read up to eight
    // bytes beyond its end and holds zeros there (as `padded` gives it).
    template <typename Word>
    bool allWords(const char* text, std::size_t length, Word&& word);

    // The text copied with eight zero bytes after it, or more; valid until
    // the next call.
    const char* padded(const char* piece, std::size_t length);

private:
    std::vector<std::uint64_t> paddedText;
};

kxa_segmenter* newSegmenter();

template <typename Word>
bool kxa_segmenter::icuWords(const char* at, std::size_t length, std::size_t base, Word&& word) {
    UErrorCode status = U_ZERO_ERROR;
    text = utext_openUTF8(text, at, static_cast<int64_t>(length), &status);
    if (U_FAILURE(status)) return false;
    words->setText(text, status);
    if (U_FAILURE(status)) return false;
    int32_t start = words->first();
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; start = end, end = words->next()) {
        const int kind = kxa::kindOfStatus(words->getRuleStatus());
        if (kind != KXA_OTHER) word(base + static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), kind);
    }
    return true;
}

namespace kxa {

// The first byte at or after `from` that is not ASCII; `length` when none.
inline std::size_t firstNonAscii(const char* text, std::size_t from, std::size_t length) {
    std::size_t i = from;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t block;
        std::memcpy(&block, text + i, 8);
        if (block & 0x8080808080808080ULL) break;
    }
    for (; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return i;
    return length;
}

}  // namespace kxa

template <typename Word>
bool kxa_segmenter::allWords(const char* s, std::size_t length, Word&& word) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    const auto tableWords = [&](std::size_t from, std::size_t to) {
        kxa::forEachTableWord(s + from, to - from, [&](std::size_t at, std::size_t n, int kind) { word(from + at, n, kind); });
    };
    std::size_t tableFrom = 0, asciiFrom = 0;
    while (asciiFrom < length) {
        const std::size_t other = kxa::firstNonAscii(s, asciiFrom, length);
        if (other == length) break;
        // The ICU stretch starts at the last cut before the non-ASCII byte
        // (a cut is before an ASCII byte) ...
        std::size_t begin = other > asciiFrom ? other - 1 : asciiFrom;
        while (begin > asciiFrom && !kxa::cutsAfter(u[begin - 1])) --begin;
        // ... and ends at the first cut after it.
        std::size_t end = other + 1;
        while (end < length && !(u[end] < 0x80 && kxa::cutsAfter(u[end - 1]))) ++end;
        asciiFrom = end;
        if (kxa::tableCharactersOnly(u, begin, end)) continue;  // Latin-1 letters: the table's
        if (begin > tableFrom) tableWords(tableFrom, begin);
        if (!icuWords(s + begin, end - begin, begin, word)) return false;
        tableFrom = end;
    }
    if (tableFrom < length) tableWords(tableFrom, length);
    return true;
}
