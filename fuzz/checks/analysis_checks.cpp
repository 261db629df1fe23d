// The analyses' fuzz checks: the two tiers of word segmentation against ICU
// alone, the count table's keys against ICU's folding, the re-flow's
// promise to keep every word in order, and word sequences counted alike
// with the spill forced and without.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/engine_loader.h"
#include "analysis/reflow.h"
#include "analysis/result_format.h"
#include "analysis/text_reader.h"
#include "analysis/word_sequences.h"
#include "fuzz/checks/checks.h"
#include "fuzz/checks/fuzz_check.h"

namespace kx::fuzz {

namespace {

// The defaulted comparison takes in all three fields, so two segmentations are equal only if
// offsets, lengths and kinds agree.
struct Segment {
    std::size_t start, length;
    int kind;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Cuts `text` into segments with ICU alone or with the engine's usual path, so that callers can
// compare the two or take ICU's answer as the reference.
std::vector<Segment> segments(std::string_view text, bool icuAlone) {
    const kxa_api& api = analysisEngine();
    kxa_segmenter* segmenter = api.segmenter_new();
    require(segmenter != nullptr, "no segmenter");
    std::vector<Segment> found;
    // The lambda captures nothing, so it converts to the plain function pointer a C interface
    // takes; the vector travels through `context`.
    const auto take = [](void* context, std::size_t start, std::size_t length, int kind) {
        static_cast<std::vector<Segment>*>(context)->push_back({start, length, kind});
    };
    const int status = (icuAlone ? api.segment_icu : api.segment)(segmenter, text.data(), text.size(), take, &found);
    api.segmenter_free(segmenter);
    require(status == 0, "segmentation failed");
    return found;
}

// Runs of blanks, and blanks at either end, give no empty words: " a \t b" gives "a" and "b".
std::vector<std::string> blankSeparated(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no specified contents, so it is cleared before the next word
            // is gathered.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The foldings: case counts, simple folding, full folding.
constexpr int FOLDINGS[] = {KXA_CASE, 0, KXA_FULL_FOLD};

// The search's byte search for candidate lines skips no line where ICU's
// words hold a hit of `term` under the folding `options` give.
void requireCandidates(const std::vector<std::string>& lines, const std::string& term, int options) {
    const kxa_api& api = analysisEngine();
    const char* terms[] = {term.data()};
    const std::size_t lengths[] = {term.size()};
    kxa_pattern* pattern = api.pattern_new(terms, lengths, 1, options);
    // A term the engine makes no pattern of leaves nothing to check.
    if (pattern == nullptr) return;
    for (const std::string& line : lines) {
        bool hit = false;
        for (const Segment& s : segments(line, true))
            hit = hit || api.pattern_match(pattern, line.data() + s.start, s.length) != 0;
        // Only one direction is required: a candidate line without a hit merely costs time, but a
        // hit's line passed over would lose a result.
        if (hit) require(api.pattern_candidate(pattern, line.data(), line.size(), 0) < line.size(), "a hit's line skipped");
    }
    api.pattern_free(pattern);
}

std::string folded(std::string_view word, int options) {
    const kxa_api& api = analysisEngine();
    // The first call has no buffer and only gives the folded length, which can differ from the
    // word's; the second fills a string of that size.
    std::string out(api.fold(word.data(), word.size(), options, nullptr, 0), '\0');
    api.fold(word.data(), word.size(), options, out.data(), out.size());
    return out;
}

// The table's types, in the order first seen, are ICU's words folded, under
// each folding.
void requireKeysFolded(const std::vector<std::string>& lines) {
    const kxa_api& api = analysisEngine();
    kxa_segmenter* segmenter = api.segmenter_new();
    for (const int folding : FOLDINGS) {
        // Each folding gets a fresh table. For a line "A a" both words count as tokens, but
        // KXA_CASE keeps two types where simple folding keeps one.
        const int options = KXA_NUMBERS | folding;
        kxa_counts* counts = api.counts_new(options, 0);
        std::vector<std::string> expected;
        std::uint64_t tokens = 0;
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const std::string& text = lines[line];
            require(api.counts_add(counts, segmenter, text.data(), text.size(), 0, line + 1) == 0, "counting failed");
            for (const Segment& s : segments(text, true)) {
                const std::string key = folded(std::string_view(text).substr(s.start, s.length), options);
                // Only a key not met before is added, so `expected` stays in order of first sight
                // and its index is the type's index in the table.
                if (std::find(expected.begin(), expected.end(), key) == expected.end()) expected.push_back(key);
                ++tokens;
            }
        }
        // The sizes must agree before the loop below, which asks the table for a type at every
        // index of `expected`.
        require(api.counts_types(counts) == expected.size() && api.counts_tokens(counts) == tokens, "miscounted");
        for (std::size_t i = 0; i < expected.size(); ++i) {
            kxa_type type;
            api.counts_type(counts, i, &type);
            require(std::string_view(type.key, type.key_length) == expected[i], "a key is not the word folded");
        }
        api.counts_free(counts);
    }
    api.segmenter_free(segmenter);
}

}  // namespace

void checkWordTiers(std::string_view data) {
    // Any bytes, as they come, and the same bytes as a text is read.
    require(segments(data, false) == segments(data, true), "the tiers differ on the bytes");
    TextReader reader(std::make_unique<MemorySource>(std::string(data)));
    TextPiece piece;
    std::vector<std::string> lines;
    while (reader.next(piece)) {
        require(segments(piece.text, false) == segments(piece.text, true), "the tiers differ on a line");
        lines.emplace_back(piece.text);
    }
    requireKeysFolded(lines);
    // The last word of the text as a search term, whole and as a pattern.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // The search runs backwards past lines without words, and the break below stops it after
        // the first line that has one.
        const std::vector<Segment> words = segments(*line, true);
        if (words.empty()) continue;
        const std::string word = line->substr(words.back().start, words.back().length);
        for (const int folding : FOLDINGS) {
            requireCandidates(lines, word, folding);
            // The pattern keeps the second half of the word: "running" has 7 bytes, 7 / 2 is 3,
            // giving "*ning". The cut counts bytes, so it can fall inside a multi-byte character.
            requireCandidates(lines, "*" + word.substr(word.size() / 2), folding);
        }
        break;
    }
}

// Re-flows a text fed in small pieces and compares its words with those of the same text read in
// large ones, so a word split between pieces must come out joined again.
void checkReflowWords(std::string_view data) {
    if (data.size() < 2) return;
    // The first two bytes choose the settings and are not part of the text. The remainder keeps
    // the width from REFLOW_MIN_WIDTH to REFLOW_MAX_WIDTH, both included.
    const std::size_t width = REFLOW_MIN_WIDTH + static_cast<unsigned char>(data[0]) % (REFLOW_MAX_WIDTH - REFLOW_MIN_WIDTH + 1);
    // Gives 2 to 201: a byte of 199 gives 201, and 255 leaves 55 and gives 57.
    const std::size_t pieceLimit = 2 + static_cast<unsigned char>(data[1]) % 200;
    const std::string text(data.substr(2));

    std::vector<std::string> in;
    // The large limit keeps lines up to that size in one piece, so the expected words are not cut.
    TextReader whole(std::make_unique<MemorySource>(text), 1 << 20);
    TextPiece piece;
    while (whole.next(piece))
        for (std::string& w : blankSeparated(piece.text)) in.push_back(std::move(w));

    std::vector<std::string> lines;
    Reflow reflow(width, [&lines](std::string_view line) { lines.emplace_back(line); });
    TextReader pieces(std::make_unique<MemorySource>(text), pieceLimit);
    while (pieces.next(piece)) reflow.add(piece.text, piece.lineGoesOn);
    // The lines are judged only after finish, once the re-flow has been told that no more text
    // comes.
    reflow.finish();

    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::vector<std::string> words = blankSeparated(line);
        if (line.empty()) {
            // A blank line may be neither first nor last, nor follow another blank one.
            require(i > 0 && i + 1 < lines.size() && !lines[i - 1].empty(), "a blank line not between paragraphs");
            continue;
        }
        require(line.front() != ' ' && line.back() != ' ' && line.find("  ") == std::string::npos &&
                    line.find('\t') == std::string::npos,
                "blanks not normalised");
        // A word longer than the width cannot be broken, so it may overrun, but only alone on its
        // line.
        require(characterCount(line) <= width || words.size() == 1, "a line past the width");
        out.insert(out.end(), words.begin(), words.end());
    }
    require(out == in, "a word lost, changed or moved");
}

// Counts the same word sequences twice, once with the default bound and once with the smallest,
// and requires equal totals and records.
void checkNgramSpill(std::string_view data) {
    if (data.empty()) return;
    {
        // The inner block closes the stream, so the text is on disk before sequenceList opens it.
        std::ofstream text("ngrams.txt", std::ios::binary);
        text.write(data.data() + 1, static_cast<std::streamsize>(data.size() - 1));
    }
    AnalysisRun run;
    // The one file is listed as two texts, so its sequences recur in the second.
    run.texts = {{"ngrams.txt", "ngrams.txt"}, {"again.txt", "ngrams.txt"}};
    run.words.numbers = (data[0] & 0x80) != 0;
    SequenceOptions options;
    // The first byte does double duty: its top bit turns numbers on, and its remainder sets n from
    // SHORTEST_SEQUENCE to LONGEST_SEQUENCE.
    options.n = SHORTEST_SEQUENCE + static_cast<unsigned char>(data[0]) % (LONGEST_SEQUENCE - SHORTEST_SEQUENCE + 1);
    // With a minimum of 1 no sequence is dropped as too rare, so a wrong count of a rare one shows
    // too.
    options.minCount = 1;
    const WordList whole = sequenceList(run, options);
    options.bound = 1;  // every table spills as soon as it would grow
    const WordList spilled = sequenceList(run, options);
    require(whole.tokens == spilled.tokens, "the n-grams in all differ with the spill");
    require(whole.table.records == spilled.table.records, "the n-gram counts differ with the spill");
}

}  // namespace kx::fuzz
