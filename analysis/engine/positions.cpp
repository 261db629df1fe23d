// The positions of a piece for word sequences and windows: every word
// counted, in order, with its type, and a break wherever a sentence ends
// or a number is left out, so that no sequence runs across either.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "analysis/engine/counts.h"
#include "analysis/engine/segmenter.h"

namespace {

// Whether [from, to) of `s` holds a sentence end: ., ! or ?, or a character
// with the Sentence_Terminal property.
bool endsSentence(const char* s, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == '.' || c == '!' || c == '?') return true;
            ++i;
            continue;
        }
        auto at = static_cast<int32_t>(i);
        UChar32 point = 0;
        // ICU's macro narrows its lead byte to uint8_t itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
        U8_NEXT(s, at, static_cast<int32_t>(to), point);
#pragma GCC diagnostic pop
        i = static_cast<std::size_t>(at);
        if (point >= 0 && u_hasBinaryProperty(point, UCHAR_S_TERM)) return true;
    }
    return false;
}

}  // namespace

bool kxa_counts::addPositions(kxa_segmenter& segmenter, const char* piece, std::size_t length, std::uint32_t text,
                              std::uint64_t line, std::vector<std::uint32_t>& out) {
    flush();  // the words of earlier pieces are not this piece's
    out.clear();
    const bool numbers = (options & KXA_NUMBERS) != 0;
    const char* s = padded(segmenter, piece, length);
    std::vector<std::uint32_t>& found = positionTypes;
    found.clear();
    struct Watch {
        kxa_counts& table;
        ~Watch() { table.lookedUp = nullptr; }
    } watch{*this};
    lookedUp = &found;
    std::size_t gapFrom = 0;
    bool broken = false, ok = true;
    const bool segmented = segmenter.allWords(s, length, [&](std::size_t start, std::size_t n, int kind) {
        broken = broken || endsSentence(s, gapFrom, start);
        gapFrom = start + n;
        if (kind == KXA_NUMBER && !numbers) {
            broken = true;
            return;
        }
        if (broken) out.push_back(KXA_BREAK);
        broken = false;
        out.push_back(0);  // its type, once looked up
        if (!addWord(s, start, n, text, line)) ok = false;
        if (waiting.pending.size() == BATCH) lookUpPending();
    });
    if (broken || endsSentence(s, gapFrom, length)) out.push_back(KXA_BREAK);
    flush();
    std::size_t next = 0;
    for (std::uint32_t& p : out)
        if (p != KXA_BREAK) p = next < found.size() ? found[next++] : KXA_BREAK;
    if (!segmented || !ok) failure.mark(KXA_ICU_FAILED);
    return !firstFailure().failed() && next == found.size();
}
