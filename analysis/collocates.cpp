/*
 * Finds the words that stand near the hits of search terms in a single pass over the texts, then
 * scores them. Windows, handed to walkPositions, holds the latest positions in a queue; TermHits
 * calls back when a hit ends, and the hit marks positions already held. A position is tallied
 * under its type's index only when it leaves the queue, as its part in any hit is settled by then.
 * collocatesOf joins these tallies to the kept types by the same index and measures each, and
 * collocatesTable sorts and prints the result.
 */
#include "analysis/collocates.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "analysis/alphabetical_order.h"
#include "analysis/result_format.h"
#include "analysis/term_types.h"
#include "analysis/text_positions.h"
#include "analysis/word_counting.h"

namespace kx {

namespace {

// The window set: every position within the window of a hit, in the same
// text, that is not itself a hit, each counted once; whether it stands
// before a hit, after one, or both.
class Windows : public PositionVisitor {
public:
    // Between positions the queue keeps one less than the longest hit and its left window span.
    // With left 5 and terms of up to 2 words it holds 6; the next position makes 7, just enough
    // for a hit of 2 and the 5 before it.
    Windows(TermHits& terms, const CollocateOptions& options)
        : terms_(terms), options_(options), hold_(options.left + terms.longest() - 1) {}

    void startText(std::size_t) override { endText(); }
    void positions(const kxa_counts& counts, const std::uint32_t* types, std::size_t count) override {
        // A break takes no position, so it uses up none of a window's width.
        for (std::size_t i = 0; i < count; ++i)
            if (types[i] != KXA_BREAK) position(counts, types[i]);
    }
    // Only the terms are told. The queue and sinceHit_ stay as they are, so a window runs on
    // across an empty line.
    void emptyLine() override { terms_.breakHere(); }
    // Flushes the queue before the text's state is reset, so no window reaches into the next text.
    // A second call in a row adds nothing, as the queue is empty and hitsInText_ is 0; startText
    // relies on that.
    void endText() override {
        while (!held_.empty()) leave();
        terms_.breakHere();
        sinceHit_ = UINT64_MAX;
        if (hitsInText_ > 0) ++textsWithHits;
        hitsInText_ = 0;
    }

    // Grown only as far as the types met in a window, so check the size before looking up a type.
    std::vector<std::uint64_t> together, before, after;  // per type
    std::uint64_t hits = 0, window = 0;
    std::size_t textsWithHits = 0;

private:
    struct Held {
        std::uint32_t type;
        bool hit, before, after;
    };

    void position(const kxa_counts& counts, std::uint32_t type) {
        // UINT64_MAX means no hit yet in this text. Adding to it would wrap to 0 and look like a
        // hit just ended.
        if (sinceHit_ != UINT64_MAX) ++sinceHit_;
        // `after` looks at the hit before this position: with right 5 and a hit ending at position
        // 10, positions 11 to 15 are marked. The push must come before terms_.position, whose
        // callback marks the newest held entries.
        held_.push_back({type, false, false, sinceHit_ <= options_.right});
        terms_.position(counts, type, [&](std::size_t words) { hitEndingHere(words); });
        if (held_.size() > hold_) leave();
    }

    // A hit of `words` positions ends at the last held: they are the node,
    // and the `left` positions before them lie before a hit.
    void hitEndingHere(std::size_t words) {
        ++hits;
        ++hitsInText_;
        const std::size_t n = held_.size();
        // Counts back from the newest entry. With 2 words, left 3 and 6 held, entries 5 and 4
        // become the hit and 3, 2 and 1 lie before it.
        for (std::size_t k = 0; k < std::min(words, n); ++k) held_[n - 1 - k].hit = true;
        for (std::size_t k = words; k < std::min(words + options_.left, n); ++k) held_[n - 1 - k].before = true;
        sinceHit_ = 0;
    }

    // The oldest held position can no longer become a hit or come before one.
    void leave() {
        const Held h = held_.front();
        held_.pop_front();
        // A word of a hit is left out even where it also lies in another hit's window.
        if (h.hit || !(h.before || h.after)) return;
        // Grows with 1024 to spare, so that new types do not each cause a resize; the three
        // vectors must keep the same size.
        if (h.type >= together.size()) {
            const std::size_t n = h.type + 1024;
            together.resize(n, 0);
            before.resize(n, 0);
            after.resize(n, 0);
        }
        // A position between two hits may be both before and after, yet counts once here and in
        // `together`. So left plus right can exceed together.
        ++window;
        ++together[h.type];
        before[h.type] += h.before;
        after[h.type] += h.after;
    }

    TermHits& terms_;
    const CollocateOptions& options_;
    std::size_t hold_;        // positions a hit and its left window span
    std::deque<Held> held_;  // the last positions of the text
    std::uint64_t sinceHit_ = UINT64_MAX;  // positions since the last hit of the text
    std::uint64_t hitsInText_ = 0;
};

// The measures of `c` from the 2x2 table: O11 = together, R1 = the window,
// C1 = its frequency, N = the positions; `hits` is f_n.
void measure(Collocate& c, double window, double positions, double hits) {
    // Example: window 100, positions 1000, 10 hits, and a word with frequency 20, 8 of them
    // together. The table is 8, 92, 12, 888; expected is 100 * 20 / 1000 = 2, MI is log2(8 / 2) =
    // 2, t is 6 / sqrt(8) = 2.12 and logDice is 14 + log2(16 / 30) = 13.09.
    const double o11 = static_cast<double>(c.together), fc = static_cast<double>(c.frequency);
    const double o[2][2] = {{o11, window - o11}, {fc - o11, positions - window - fc + o11}};
    const double rows[2] = {window, positions - window}, columns[2] = {fc, positions - fc};
    double g2 = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const double e = rows[i] * columns[j] / positions;
            // An empty cell adds 0, the limit of x log x; computing it would give NaN.
            if (o[i][j] > 0) g2 += o[i][j] * std::log(o[i][j] / e);
        }
    c.expected = window * fc / positions;
    c.mi = std::log2(o11 / c.expected);
    c.t = (o11 - c.expected) / std::sqrt(o11);
    // The sum itself has no direction, so the sign carries it: negative where the word is rarer in
    // the window than expected.
    c.g2 = (o11 < c.expected ? -2 : 2) * g2;
    c.logDice = 14 + std::log2(2 * o11 / (hits + fc));
}

}  // namespace

CollocatesResult collocatesOf(const AnalysisRun& run, const std::vector<std::string>& terms, const CollocateOptions& options) {
    const kxa_api& api = analysisEngine();
    TermHits hits(api, terms, engineOptions(run.words));
    Windows windows(hits, options);
    CollocatesResult result;
    result.terms = terms;
    result.options = options;
    PositionPass pass = walkPositions(api, run, windows);
    result.report = std::move(pass.report);
    result.hits = windows.hits;
    result.window = windows.window;
    result.textsWithHits = windows.textsWithHits;
    result.positions = api.counts_tokens(pass.counts.get());
    std::vector<KeptType> kept = keptTypes(api, *pass.counts, run.words, run.threads);
    // An index beyond the tallies belongs to a type that was never in a window. That test has to
    // come first, as it guards the lookup after it.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const KeptType& t) {
                                  return t.index >= windows.together.size() || windows.together[t.index] < options.minTogether;
                              }),
               kept.end());
    // The table's stable sort relies on this order to leave ties alphabetical.
    sortAlphabetically(api, kept, run.threads);
    for (const KeptType& t : kept) {
        Collocate c;
        c.word = std::string(t.shownForm());
        c.left = windows.before[t.index];
        c.right = windows.after[t.index];
        c.together = windows.together[t.index];
        c.frequency = t.count;
        measure(c, static_cast<double>(result.window), static_cast<double>(result.positions), static_cast<double>(result.hits));
        result.collocates.push_back(std::move(c));
    }
    return result;
}

namespace {

const std::vector<Column> COLLOCATE_COLUMNS{
    {"collocate", CellKind::Text}, {"left", CellKind::Number}, {"right", CellKind::Number},
    {"together", CellKind::Number}, {"frequency", CellKind::Number}, {"expected", CellKind::Number},
    {"mi", CellKind::Number},       {"t", CellKind::Number},     {"g2", CellKind::Number},
    {"logdice", CellKind::Number}};

// Fits the nine cells of a screen row. The records have a tenth value, expected, which the screen
// does not show.
std::string collocateRow(const std::vector<std::string>& cells) { return alignedRow(cells, 15, {6, 7, 9, 9, 8, 8, 10, 8}); }

double keyOf(const Collocate& c, CollocateOrder order) {
    switch (order) {
        case CollocateOrder::Mi: return c.mi;
        case CollocateOrder::T: return c.t;
        case CollocateOrder::LogDice: return c.logDice;
        case CollocateOrder::Together: return static_cast<double>(c.together);
        // Leaves the switch for the return of g2 below.
        case CollocateOrder::G2: break;
    }
    return c.g2;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

ResultTable collocatesTable(const CollocatesResult& result, CollocateOrder order) {
    // Sorts pointers, so the result keeps its alphabetical order and can be shown again in another
    // order.
    std::vector<const Collocate*> rows;
    for (const Collocate& c : result.collocates) rows.push_back(&c);
    std::stable_sort(rows.begin(), rows.end(),
                     [order](const Collocate* a, const Collocate* b) { return keyOf(*a, order) > keyOf(*b, order); });
    ResultTable table;
    table.heading = "SEARCH  collocates of " + joined(result.terms) + "  " + groupedNumber(result.hits) +
                    (result.hits == 1 ? " hit in " : " hits in ") + textCount(result.textsWithHits) + "  window " +
                    std::to_string(result.options.left) + "," + std::to_string(result.options.right) + "  at least " +
                    std::to_string(result.options.minTogether);
    table.columns = COLLOCATE_COLUMNS;
    table.rows.push_back({collocateRow({"collocate", "left", "right", "together", "freq", "MI", "t", "G2", "logDice"})});
    for (const Collocate* c : rows) {
        table.rows.push_back({collocateRow({c->word, std::to_string(c->left), std::to_string(c->right),
                                            std::to_string(c->together), std::to_string(c->frequency), twoDecimals(c->mi),
                                            twoDecimals(c->t), twoDecimals(c->g2), twoDecimals(c->logDice)})});
        table.records.push_back({c->word, std::to_string(c->left), std::to_string(c->right), std::to_string(c->together),
                                 std::to_string(c->frequency), decimals(c->expected, 4), decimals(c->mi, 4),
                                 decimals(c->t, 4), decimals(c->g2, 4), decimals(c->logDice, 4)});
    }
    return table;
}

}  // namespace kx
