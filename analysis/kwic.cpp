#include "analysis/kwic.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "console/byte_blocks.h"
#include "analysis/engine_handles.h"
#include "analysis/result_format.h"
#include "analysis/search_terms.h"
#include "analysis/text_reader.h"
#include "analysis/word_counting.h"
#include "console/text_files.h"

namespace kx {

const std::vector<Column> KWIC_COLUMNS{{"file", CellKind::Text},
                                       {"line", CellKind::Number},
                                       {"left", CellKind::Text},
                                       {"keyword", CellKind::Text},
                                       {"right", CellKind::Text}};

namespace {

// Characters of context kept on each side of a hit; a row shows less.
constexpr std::size_t CONTEXT = 40;
constexpr std::size_t CONTEXT_BYTES = CONTEXT * 4;  // enough bytes for CONTEXT characters
constexpr std::size_t REFERENCE_WIDTH = 14, LEFT_END = 44, KEYWORD_COLUMN = 46, ROW_WIDTH = 80;

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Eight bytes of printable ASCII with no two blanks side by side (nor a
// blank first after `spaced`): appended as they are. The mask of blanks in
// `blanks`.
bool plainBlock(std::uint64_t w, bool spaced, std::uint64_t& blanks) {
    if (!blocks::printableAscii(w)) return false;
    blanks = blocks::asciiEqual(w, ' ');
    return (blanks & (blanks << 8)) == 0 && !(spaced && (blanks & 0x80) != 0);
}

// Blanks, tabs and other control characters as one blank, so that contexts
// joined across lines read on. Past `most` characters only the word being
// appended goes on, to its end.
void appendSpaced(std::string_view text, std::string& out, std::size_t most = CONTEXT_BYTES) {
    const std::size_t held = out.size();
    bool spaced = held > 0 && out.back() == ' ';
    out.resize(held + text.size());
    char* to = out.data() + held;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Plain text eight bytes at a time, while no limit can fall within them.
        for (std::uint64_t w, blanks; most >= 8 && end - p >= 8; p += 8, to += 8, most -= 8) {
            w = blocks::load(p);
            if (!plainBlock(w, spaced, blanks)) break;
            std::memcpy(to, &w, 8);
            spaced = (blanks >> 63) != 0;
        }
        if (p == end) break;
        const char c = *p++;
        if (blank(c) && spaced) continue;
        if (!continues(c)) {
            if (most == 0 && (blank(c) || spaced)) break;
            if (most > 0) --most;
        }
        spaced = blank(c);
        *to++ = spaced ? ' ' : c;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

// The byte offset where the last `n` characters of UTF-8 text start.
std::size_t startOfLast(std::string_view text, std::size_t n) {
    std::size_t i = text.size(), count = 0;
    for (std::size_t starts; i >= 8 && count + (starts = blocks::characterStarts(blocks::load(text.data() + i - 8))) < n; i -= 8)
        count += starts;
    while (i > 0 && count < n) {
        --i;
        if (!continues(text[i])) ++count;
    }
    return i;
}

// The byte length of the first `n` characters.
std::size_t lengthOfFirst(std::string_view text, std::size_t n) {
    std::size_t i = 0, count = 0;
    for (std::size_t starts; i + 8 <= text.size() && count + (starts = blocks::characterStarts(blocks::load(text.data() + i))) <= n; i += 8)
        count += starts;
    while (i < text.size()) {
        if (!continues(text[i]) && count++ == n) break;
        ++i;
    }
    return i;
}

// Where a context kept for the results starts, or how long it is: at least
// `n` characters, the word the cut would split kept whole, so that it starts
// (or ends) at a word boundary.
std::size_t startOfLastWords(std::string_view text, std::size_t n) {
    std::size_t i = startOfLast(text, n);
    while (i > 0 && text[i - 1] != ' ' && text[i] != ' ') --i;
    return i;
}

std::size_t lengthOfFirstWords(std::string_view text, std::size_t n) {
    std::size_t i = lengthOfFirst(text, n);
    while (i > 0 && i < text.size() && text[i - 1] != ' ' && text[i] != ' ') ++i;
    return i;
}

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view trimmed(std::string_view text) {
    text = trimmedEnd(text);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Keeps the part [from, from + n) of `text`.
void keep(std::string& text, std::string_view part) {
    const auto from = static_cast<std::size_t>(part.data() - text.data());
    text.resize(from + part.size());
    text.erase(0, from);
}

// The right context as kept: its leading blank, if any, kept ("Raven,"
// stays so, not "Raven ,").
void cutRight(std::string& right) {
    const bool spaced = !right.empty() && right[0] == ' ';
    keep(right, trimmedEnd(std::string_view(right).substr(0, lengthOfFirstWords(right, CONTEXT + (spaced ? 1 : 0)))));
}

// One text's search: lines pass through; the ends of the last few are kept
// for left contexts, and a hit near a line's end waits for the lines after
// it to fill its right. Hits leave in text order.
// The terms of a search: one pattern of the words and patterns, and each
// phrase as a pattern per word.
struct SearchPatterns {
    EngineHandle<kxa_pattern> words;
    std::vector<std::vector<EngineHandle<kxa_pattern>>> phrases;

    SearchPatterns(const kxa_api& api, const std::vector<std::string>& terms, int options) : words(nullptr, EngineFree{&api}) {
        std::vector<std::string> singles;
        for (const std::string& term : terms) {
            const std::vector<std::string> inPhrase = phraseWords(term);
            if (inPhrase.empty()) {
                singles.push_back(term);
                continue;
            }
            std::vector<EngineHandle<kxa_pattern>> phrase;
            for (const std::string& w : inPhrase) phrase.push_back(newPattern(api, {w}, options));
            // A phrase with a word that finds nothing finds nothing.
            if (std::all_of(phrase.begin(), phrase.end(), [](const auto& p) { return p != nullptr; }))
                phrases.push_back(std::move(phrase));
        }
        if (!singles.empty()) words = newPattern(api, singles, options);
    }

    bool findsNothing() const { return words == nullptr && phrases.empty(); }
    std::vector<std::size_t> lengths() const {
        std::vector<std::size_t> n;
        for (const auto& phrase : phrases) n.push_back(phrase.size());
        return n;
    }
};

// A phrase being matched: where it began, its keyword so far.
struct PhraseStart {
    std::uint64_t line = 0;
    std::string left, keyword;
    std::uint64_t lastLine = 0;
    std::size_t lastEnd = 0;  // in its line's piece
};

class TextSearch {
public:
    TextSearch(const kxa_api& api, const SearchPatterns& patterns, kxa_segmenter& words, std::size_t text,
               const KwicSink& sink)
        : api_(api), patterns_(patterns), words_(words), sink_(sink), phrases_(patterns.lengths()) {
        hit_.text = text;
    }

    void line(const TextPiece& piece) {
        fillRight(piece.text);
        if (lineStarts_ && !piece.lineGoesOn && isEmptyLine(piece.text)) phrases_.breakHere();
        lineStarts_ = !piece.lineGoesOn;
        if (candidate(piece.text)) findHits(piece);
        // The line is kept for the left contexts of the lines after it; only
        // its end can be needed, and the strings are reused.
        const std::string_view t = piece.text;
        Kept& kept = before_[kept_++ % before_.size()];
        kept.text.assign(t.substr(t.size() > CONTEXT_BYTES ? t.size() - CONTEXT_BYTES : 0));
        kept.spacedMade = false;
    }

    void finish() {
        phrases_.breakHere();
        while (!waiting_.empty()) pass();
    }

    std::uint64_t hits() const { return hits_; }

private:
    void fillRight(std::string_view text) {
        for (KwicHit& hit : waiting_) {
            if (hit.right.empty() || hit.right.back() != ' ') hit.right.push_back(' ');
            appendRight(text, hit.right);
        }
        while (!waiting_.empty() && full(waiting_.front())) pass();
    }

    // Enough of `text` for a right context: CONTEXT characters after the
    // leading blank and one more to tell it full, then to the end of a word.
    static void appendRight(std::string_view text, std::string& right) {
        const std::size_t held = characterCount(right);
        appendSpaced(text.substr(0, CONTEXT_BYTES), right, held < CONTEXT + 2 ? CONTEXT + 2 - held : 0);
    }

    // A right context holds what the results keep (and the blank that may lead it).
    static bool full(const KwicHit& hit) { return characterCount(hit.right) > CONTEXT; }

    void pass() {
        cutRight(waiting_.front().right);
        emit(waiting_.front());
        waiting_.pop_front();
    }

    void emit(const KwicHit& hit) {
        ++hits_;
        sink_(hit);
    }

    // The kept lines joined with blanks: the start of every left context of
    // this line, made once for the line. Only its last words can reach a
    // context: from CONTEXT characters before its end, at a word boundary.
    const std::string& joinedBefore() {
        if (joinedFor_ == kept_) return joined_;
        joined_.clear();
        const std::size_t held = std::min(kept_, before_.size());
        for (std::size_t k = kept_ - held; k < kept_; ++k) {
            Kept& kept = before_[k % before_.size()];
            if (!kept.spacedMade) {
                kept.spaced.clear();
                appendSpaced(kept.text, kept.spaced);
                kept.spacedMade = true;
            }
            // After a blank, the blank a line starts with is one with it.
            const std::string_view spaced = kept.spaced;
            joined_ += !joined_.empty() && spaced.starts_with(' ') ? spaced.substr(1) : spaced;
            if (!joined_.empty() && joined_.back() != ' ') joined_.push_back(' ');
        }
        joined_.erase(0, startOfLastWords(joined_, CONTEXT));
        joinedFor_ = kept_;
        return joined_;
    }

    // The left context of the hit at `at`: of the few bytes before it where
    // they hold the whole of it, else of the line's context bytes led by the
    // kept lines.
    void setLeft(std::string_view text, std::size_t at, std::string& left) {
        const auto before = [&](std::size_t n) { return text.substr(at > n ? at - n : 0, std::min(at, n)); };
        left.clear();
        appendSpaced(before(CONTEXT + 8), left);
        std::size_t start = startOfLastWords(left, CONTEXT);
        // Its first bytes may be the end of a character or a blank the line had before them.
        if (characterCount(left) <= CONTEXT + 1 || start < 4) {
            left = joinedBefore();
            appendSpaced(before(CONTEXT_BYTES), left);
            start = startOfLastWords(left, CONTEXT);
        }
        keep(left, trimmed(std::string_view(left).substr(start)));
    }

    // A line may hold a hit where the byte search finds a word's or a
    // phrase's first word's literal, or where a phrase goes on.
    bool candidate(std::string_view text) const {
        const auto may = [&](const kxa_pattern& p) { return api_.pattern_candidate(&p, text.data(), text.size(), 0) < text.size(); };
        if (phrases_.pending() || (patterns_.words && may(*patterns_.words))) return true;
        return std::any_of(patterns_.phrases.begin(), patterns_.phrases.end(), [&](const auto& p) { return may(*p[0]); });
    }

    void findHits(const TextPiece& piece) {
        found_.clear();
        api_.segment(&words_, piece.text.data(), piece.text.size(),
                     [](void* context, std::size_t start, std::size_t length, int) {
                         static_cast<std::vector<std::pair<std::size_t, std::size_t>>*>(context)->emplace_back(start, length);
                     },
                     &found_);
        for (auto [start, length] : found_) {
            const char* word = piece.text.data() + start;
            if (!patterns_.phrases.empty()) matchPhrases(piece, start, length);
            if (patterns_.words && api_.pattern_match(patterns_.words.get(), word, length)) {
                hit_.line = piece.line;
                hit_.keyword.assign(piece.text.substr(start, length));
                setLeft(piece.text, start, hit_.left);
                place(piece.text.substr(start + length));
            }
        }
    }

    // The word at `start` in the phrases: a phrase found ends at it.
    void matchPhrases(const TextPiece& piece, std::size_t start, std::size_t length) {
        const char* word = piece.text.data() + start;
        phrases_.word(
            [&](std::size_t p, std::size_t k) { return api_.pattern_match(patterns_.phrases[p][k].get(), word, length) != 0; },
            [&] {
                PhraseStart s{piece.line, {}, std::string(piece.text.substr(start, length)), piece.line, start + length};
                setLeft(piece.text, start, s.left);
                return s;
            },
            [&](PhraseStart& s) {
                // Within a line the phrase is shown as written; across lines its parts are joined with a blank.
                if (s.lastLine == piece.line)
                    s.keyword.append(piece.text.substr(s.lastEnd, start + length - s.lastEnd));
                else
                    s.keyword.append(" ").append(piece.text.substr(start, length));
                s.lastLine = piece.line;
                s.lastEnd = start + length;
            },
            [&](std::size_t, PhraseStart& s) {
                hit_.line = s.line;
                hit_.keyword = s.keyword;
                hit_.left = s.left;
                place(piece.text.substr(start + length));
            });
    }

    // The hit made, its right context from `after`: handed on, or kept
    // until the lines after it fill its right context.
    void place(std::string_view after) {
        hit_.right.clear();
        appendRight(after, hit_.right);
        if (waiting_.empty() && full(hit_)) {
            cutRight(hit_.right);
            emit(hit_);
        } else {
            waiting_.push_back(hit_);
        }
    }

    const kxa_api& api_;
    const SearchPatterns& patterns_;
    kxa_segmenter& words_;
    const KwicSink& sink_;
    PhraseMatcher<PhraseStart> phrases_;
    bool lineStarts_ = true;  // the next piece starts a line
    // A kept line's end, and the same with its blanks made one, once it is asked for.
    struct Kept {
        std::string text, spaced;
        bool spacedMade = false;
    };
    std::array<Kept, 3> before_{};
    std::size_t kept_ = 0;  // lines kept so far
    std::string joined_;
    std::size_t joinedFor_ = ~std::size_t{0};  // the value of kept_ joined_ was made for
    std::vector<std::pair<std::size_t, std::size_t>> found_;
    KwicHit hit_;  // the hit being made, its strings' room reused
    std::deque<KwicHit> waiting_;
    std::uint64_t hits_ = 0;
};

// One text through `search`; false when the run is broken off.
bool searchText(TextSearch& search, TextReader& reader, const AnalysisRun& run, std::size_t index) {
    TextPiece piece;
    bool goesOn = true;
    for (std::size_t n = 1; goesOn && reader.next(piece); ++n) {
        search.line(piece);
        // A long text can be broken off too.
        goesOn = (n & 4095) != 0 || !run.progress || run.progress(index, run.texts.size());
    }
    search.finish();
    return goesOn;
}

std::string reference(const std::string& label, std::uint64_t line) {
    const std::string ref = label + ":" + std::to_string(line);
    if (characterCount(ref) <= REFERENCE_WIDTH) return ref;
    return "\u00AB" + ref.substr(startOfLast(ref, REFERENCE_WIDTH - 1));
}

}  // namespace

KwicSearch searchTexts(const AnalysisRun& run, const std::vector<std::string>& terms, const KwicSink& sink) {
    const kxa_api& api = analysisEngine();
    KwicSearch result;
    result.terms = terms;
    for (const NamedText& t : run.texts) result.labels.push_back(t.label);
    const SearchPatterns patterns(api, terms, engineOptions(run.words));
    EngineHandle<kxa_segmenter> words = newSegmenter(api);
    forEachText(run, result.report, [&](std::size_t i) {
        TextReader reader(openText(run.texts[i].path));
        if (reader.binary()) {
            result.report.problems.push_back({run.texts[i].label, "binary"});
            return true;
        }
        const bool first = result.report.textsRead++ == 0;
        bool goesOn = true;
        if (!patterns.findsNothing()) {
            TextSearch search(api, patterns, *words, i, sink);
            goesOn = searchText(search, reader, run, i);
            result.hits += search.hits();
            if (search.hits() > 0) ++result.textsWithHits;
        }
        // Its line-end form is known once its first line is read.
        if (first) result.report.firstForm = reader.form();
        return goesOn;
    });
    return result;
}

std::string kwicHeading(const KwicSearch& search) {
    if (search.hits == 0) {
        std::string terms;
        for (const std::string& t : search.terms) terms += (terms.empty() ? "" : " ") + t;
        return "No match for " + terms + " in " + textCount(search.report.textsRead);
    }
    return "SEARCH  " + groupedNumber(search.hits) + (search.hits == 1 ? " hit in " : " hits in ") +
           textCount(search.textsWithHits);
}

ResultRow kwicRow(const std::string& label, const KwicHit& hit) {
    const std::size_t leftWidth = LEFT_END - REFERENCE_WIDTH - 1;
    const std::size_t keywordWidth = characterCount(hit.keyword);
    const std::size_t keywordEnd = KEYWORD_COLUMN - 1 + keywordWidth;
    const std::size_t rightRoom = ROW_WIDTH > keywordEnd ? ROW_WIDTH - keywordEnd : 0;
    const std::string_view left(hit.left), right(hit.right);
    std::string text = leftAligned(reference(label, hit.line), REFERENCE_WIDTH) + " " +
                       rightAligned(left.substr(startOfLast(left, leftWidth)), leftWidth) + " " + hit.keyword;
    text += trimmedEnd(right.substr(0, lengthOfFirst(right, rightRoom)));
    return {std::move(text), KEYWORD_COLUMN - 1, keywordWidth};
}

void kwicRecord(const std::string& label, const KwicHit& hit, std::vector<std::string>& fields) {
    fields.resize(KWIC_COLUMNS.size());
    fields[0] = label;
    fields[1] = std::to_string(hit.line);
    fields[2] = hit.left;
    fields[3] = hit.keyword;
    fields[4] = trimmed(hit.right);
}

}  // namespace kx
