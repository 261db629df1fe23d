/*
 * Sorts ICU word-break statuses into kinds, copies pieces into a zero-padded buffer, and makes
 * segmenters by cloning one shared root-locale iterator.
 */
#include "analysis/engine/segmenter.h"

#include <unicode/locid.h>
#include <unicode/ubrk.h>

namespace kxa {

// ICU's letter, kana and ideograph ranges adjoin, so one test covers all three; each limit is
// exclusive.
int kindOfStatus(int32_t status) {
    if (status >= UBRK_WORD_LETTER && status < UBRK_WORD_IDEO_LIMIT) return KXA_LETTERS;
    if (status >= UBRK_WORD_NUMBER && status < UBRK_WORD_NUMBER_LIMIT) return KXA_NUMBER;
    return KXA_OTHER;
}

namespace {

// The root word rules, made once; each segmenter gets its own clone, since
// a break iterator holds the state of its text.
const icu::BreakIterator* prototype() {
    // A failure is kept too: the null stays, and every later newSegmenter() returns nullptr.
    static const icu::BreakIterator* const words = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::BreakIterator* made = icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status);
        if (U_FAILURE(status)) {
            delete made;
            return static_cast<icu::BreakIterator*>(nullptr);
        }
        return made;
    }();
    return words;
}

}  // namespace

}  // namespace kxa

// The result lasts until the next call, which overwrites or may move the buffer.
const char* kxa_segmenter::padded(const char* piece, std::size_t length) {
    const std::size_t blocks = (length + 7) / 8 + 1;
    if (paddedText.size() < blocks) paddedText.resize(blocks);
    paddedText[blocks - 1] = 0;
    if (length > 0) {
        // Zeroed before the copy, since a reused buffer holds older bytes: 5 bytes take two
        // blocks, and the first keeps three zeros after them.
        paddedText[blocks - 2] = 0;
        std::memcpy(paddedText.data(), piece, length);
    }
    return reinterpret_cast<const char*>(paddedText.data());
}

kxa_segmenter* newSegmenter() {
    const icu::BreakIterator* words = kxa::prototype();
    if (words == nullptr) return nullptr;
    auto* made = new (std::nothrow) kxa_segmenter;
    if (made == nullptr) return nullptr;
    made->words.reset(words->clone());
    if (!made->words) {
        delete made;
        return nullptr;
    }
    return made;
}
