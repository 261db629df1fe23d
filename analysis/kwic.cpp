#include "analysis/kwic.h"

#include <algorithm>
#include <array>
#include <deque>

#include "analysis/engine_handles.h"
#include "analysis/result_format.h"
#include "analysis/text_reader.h"
#include "analysis/word_counting.h"
#include "console/text_files.h"

namespace kx {

namespace {

// Characters of context kept on each side of a hit; a row shows less.
constexpr std::size_t CONTEXT = 40;
constexpr std::size_t CONTEXT_BYTES = CONTEXT * 4;  // enough bytes for CONTEXT characters
constexpr std::size_t REFERENCE_WIDTH = 14, LEFT_END = 44, KEYWORD_COLUMN = 46, ROW_WIDTH = 80;

// Blanks, tabs and other control characters as one blank, so that contexts
// joined across lines read on.
void appendSpaced(std::string_view text, std::string& out) {
    for (char c : text) {
        const bool blank = static_cast<unsigned char>(c) <= ' ';
        if (blank && !out.empty() && out.back() == ' ') continue;
        out.push_back(blank ? ' ' : c);
    }
}

// The last `n` characters of UTF-8 text.
std::string lastCharacters(std::string_view text, std::size_t n) {
    std::size_t i = text.size(), count = 0;
    while (i > 0 && count < n) {
        --i;
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    }
    return std::string(text.substr(i));
}

std::string firstCharacters(std::string_view text, std::size_t n) {
    std::size_t i = 0, count = 0;
    while (i < text.size()) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == n) break;
        ++i;
    }
    return std::string(text.substr(0, i));
}

// A context kept for the results: at least `n` characters, the word the cut
// would split kept whole, so that it starts (or ends) at a word boundary.
std::string lastWholeWords(std::string_view text, std::size_t n) {
    std::size_t i = text.size() - lastCharacters(text, n).size();
    while (i > 0 && text[i - 1] != ' ' && text[i] != ' ') --i;
    return std::string(text.substr(i));
}

std::string firstWholeWords(std::string_view text, std::size_t n) {
    std::size_t i = firstCharacters(text, n).size();
    while (i > 0 && i < text.size() && text[i - 1] != ' ' && text[i] != ' ') ++i;
    return std::string(text.substr(0, i));
}

std::string trimmedEnd(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string trimmed(std::string text) {
    text = trimmedEnd(std::move(text));
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

struct Line {
    std::string text;
    std::uint64_t number;
};

// One text's search: lines pass through; the last few are kept for left
// contexts, and hits wait for the lines after them to fill their right.
class TextSearch {
public:
    TextSearch(const kxa_api& api, const kxa_pattern& pattern, kxa_segmenter& words, std::size_t text,
               std::vector<KwicHit>& hits)
        : api_(api), pattern_(pattern), words_(words), text_(text), hits_(hits) {}

    void line(const TextPiece& piece, std::uint64_t offset) {
        fillRight(piece.text);
        if (api_.pattern_candidate(&pattern_, piece.text.data(), piece.text.size(), 0) < piece.text.size())
            findHits(piece, offset);
        // The line is kept for the left contexts of the lines after it; only
        // its end can be needed, and the strings are reused.
        Line& kept = before_[kept_++ % before_.size()];
        const std::string_view t = piece.text;
        kept.text.assign(t.substr(t.size() > CONTEXT_BYTES ? t.size() - CONTEXT_BYTES : 0));
        kept.number = piece.line;
    }

    void finish() {
        for (KwicHit& hit : waiting_) hits_.push_back(std::move(hit));
        waiting_.clear();
    }

private:
    void fillRight(std::string_view text) {
        for (KwicHit& hit : waiting_) {
            if (hit.right.empty() || hit.right.back() != ' ') hit.right.push_back(' ');
            appendSpaced(text.substr(0, CONTEXT_BYTES), hit.right);
        }
        passFilled();
    }

    // Hits leave in text order, as soon as the first has its right context
    // (and the blank that may lead it).
    void passFilled() {
        while (!waiting_.empty() && characterCount(waiting_.front().right) > CONTEXT) {
            hits_.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
    }

    std::string leftOf(std::string_view text, std::size_t at) const {
        std::string left;
        const std::size_t held = std::min(kept_, before_.size());
        for (std::size_t k = kept_ - held; k < kept_; ++k) {
            appendSpaced(before_[k % before_.size()].text, left);
            if (!left.empty() && left.back() != ' ') left.push_back(' ');
        }
        appendSpaced(text.substr(at > CONTEXT_BYTES ? at - CONTEXT_BYTES : 0, std::min(at, CONTEXT_BYTES)), left);
        return lastWholeWords(left, CONTEXT);
    }

    void findHits(const TextPiece& piece, std::uint64_t offset) {
        struct Found {
            std::vector<std::pair<std::size_t, std::size_t>> words;
        } found;
        api_.segment(&words_, piece.text.data(), piece.text.size(),
                     [](void* context, std::size_t start, std::size_t length, int) {
                         static_cast<Found*>(context)->words.emplace_back(start, length);
                     },
                     &found);
        for (auto [start, length] : found.words) {
            if (!api_.pattern_match(&pattern_, piece.text.data() + start, length)) continue;
            KwicHit hit;
            hit.text = text_;
            hit.line = piece.line;
            hit.position = offset + start;
            hit.keyword = std::string(piece.text.substr(start, length));
            hit.left = leftOf(piece.text, start);
            appendSpaced(piece.text.substr(start + length, CONTEXT_BYTES), hit.right);
            waiting_.push_back(std::move(hit));
        }
        passFilled();
    }

    const kxa_api& api_;
    const kxa_pattern& pattern_;
    kxa_segmenter& words_;
    std::size_t text_;
    std::vector<KwicHit>& hits_;
    std::array<Line, 3> before_{};
    std::size_t kept_ = 0;  // lines kept so far
    std::deque<KwicHit> waiting_;
};

void searchText(const kxa_api& api, const kxa_pattern* pattern, kxa_segmenter& words, const AnalysisRun& run,
                std::size_t index, KwicResult& result) {
    TextReader reader(openText(run.texts[index].path));
    if (reader.binary()) {
        result.report.problems.push_back({run.texts[index].label, "binary"});
        return;
    }
    if (result.report.textsRead++ == 0) result.report.firstForm = reader.form();
    if (pattern == nullptr) return;
    TextSearch search(api, *pattern, words, index, result.hits);
    TextPiece piece;
    std::uint64_t offset = 0;
    for (std::size_t n = 1; reader.next(piece); ++n) {
        search.line(piece, offset);
        offset = piece.lineGoesOn ? offset + piece.text.size() : 0;
        // A long text can be broken off too.
        if ((n & 4095) == 0 && run.progress && !run.progress(index, run.texts.size())) {
            result.report.brokenOff = true;
            break;
        }
    }
    search.finish();
}

// The keyword's collation key, then each context word's, all lower-cased so
// that "The" and "the" sort together; the keys end in 0, so joined they
// compare word by word.
std::string sortKeys(const kxa_api& api, const kxa_collator& collator, const std::string& keyword,
                     const std::vector<std::string_view>& words) {
    std::string key = sortKeyOf(api, collator, lowerText(api, keyword));
    for (std::string_view w : words) key += sortKeyOf(api, collator, lowerText(api, w));
    return key;
}

std::vector<std::string_view> wordsOf(std::string_view context, bool outwardFromEnd) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < context.size()) {
        const std::size_t start = context.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        std::size_t end = context.find(' ', start);
        if (end == std::string_view::npos) end = context.size();
        words.push_back(context.substr(start, end - start));
        i = end;
    }
    if (outwardFromEnd) std::reverse(words.begin(), words.end());
    return words;
}

std::string reference(const std::string& label, std::uint64_t line) {
    const std::string ref = label + ":" + std::to_string(line);
    if (characterCount(ref) <= REFERENCE_WIDTH) return ref;
    return "\u00AB" + lastCharacters(ref, REFERENCE_WIDTH - 1);
}

}  // namespace

KwicResult searchTexts(const AnalysisRun& run, const std::vector<std::string>& terms) {
    const kxa_api& api = analysisEngine();
    KwicResult result;
    result.terms = terms;
    for (const NamedText& t : run.texts) result.labels.push_back(t.label);
    EngineHandle<kxa_pattern> pattern = newPattern(api, terms, engineOptions(run.words));
    EngineHandle<kxa_segmenter> words = newSegmenter(api);
    for (std::size_t i = 0; i < run.texts.size(); ++i) {
        if (run.progress && !run.progress(i, run.texts.size())) {
            result.report.brokenOff = true;
            break;
        }
        try {
            searchText(api, pattern.get(), *words, run, i, result);
        } catch (const ReadFailure& failure) {
            result.report.problems.push_back({run.texts[i].label, failure.reason});
        }
        if (result.report.brokenOff) break;
    }
    for (KwicHit& hit : result.hits) {
        hit.left = trimmed(std::move(hit.left));
        // The right context keeps its leading blank, if any: "Raven," is
        // shown so, not "Raven ,".
        const bool spaced = !hit.right.empty() && hit.right[0] == ' ';
        hit.right = trimmedEnd(firstWholeWords(hit.right, CONTEXT + (spaced ? 1 : 0)));
    }
    return result;
}

ResultRow kwicRow(const std::string& label, const KwicHit& hit) {
    const std::size_t leftWidth = LEFT_END - REFERENCE_WIDTH - 1;
    const std::size_t keywordWidth = characterCount(hit.keyword);
    const std::size_t keywordEnd = KEYWORD_COLUMN - 1 + keywordWidth;
    const std::size_t rightRoom = ROW_WIDTH > keywordEnd ? ROW_WIDTH - keywordEnd : 0;
    std::string text = leftAligned(reference(label, hit.line), REFERENCE_WIDTH) + " " +
                       rightAligned(lastCharacters(hit.left, leftWidth), leftWidth) + " " + hit.keyword;
    text += trimmedEnd(firstCharacters(hit.right, rightRoom));
    return {std::move(text), KEYWORD_COLUMN - 1, keywordWidth};
}

ResultTable kwicTable(const KwicResult& result, KwicOrder order) {
    std::vector<std::size_t> rows(result.hits.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    if (order != KwicOrder::Text && !rows.empty()) {
        const kxa_api& api = analysisEngine();
        EngineHandle<kxa_collator> collator = userCollator(api);
        std::vector<std::string> keys;
        keys.reserve(rows.size());
        for (const KwicHit& hit : result.hits) {
            const bool left = order == KwicOrder::KeywordLeft;
            keys.push_back(sortKeys(api, *collator, hit.keyword, wordsOf(left ? hit.left : hit.right, left)));
        }
        std::stable_sort(rows.begin(), rows.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    }
    ResultTable table;
    std::size_t texts = 0;
    for (std::size_t i = 0; i < result.hits.size(); ++i)
        if (i == 0 || result.hits[i].text != result.hits[i - 1].text) ++texts;
    std::string terms;
    for (const std::string& t : result.terms) terms += (terms.empty() ? "" : " ") + t;
    table.heading = result.hits.empty()
                        ? "No match for " + terms + " in " + textCount(result.report.textsRead)
                        : "SEARCH  " + groupedNumber(result.hits.size()) + (result.hits.size() == 1 ? " hit in " : " hits in ") +
                              textCount(texts);
    table.columns = {{"file", CellKind::Text},
                     {"line", CellKind::Number},
                     {"left", CellKind::Text},
                     {"keyword", CellKind::Text},
                     {"right", CellKind::Text}};
    for (std::size_t r : rows) {
        const KwicHit& hit = result.hits[r];
        const std::string& label = result.labels[hit.text];
        table.rows.push_back(kwicRow(label, hit));
        table.records.push_back({label, std::to_string(hit.line), hit.left, hit.keyword, trimmed(hit.right)});
    }
    return table;
}

}  // namespace kx
