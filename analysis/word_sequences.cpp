/*
 * Counts runs of n neighbouring words and lists them by frequency. walkPositions drives a visitor
 * that slides a window of type numbers over each text and feeds full windows to NgramCounts;
 * finish then hands over the distinct sequences, and those reaching minCount are kept. Type
 * numbers stand for words until the end: the shown forms are fetched only for types a kept
 * sequence uses, and serve both to break ties and to print. Counts made elsewhere enter after the
 * counting step and share the ranking and the output.
 */
#include "analysis/word_sequences.h"

#include <algorithm>
#include <numeric>

#include "analysis/alphabetical_order.h"
#include "analysis/ngram_counts.h"
#include "analysis/ranked_rows.h"
#include "analysis/result_format.h"
#include "analysis/text_positions.h"
#include "analysis/word_counting.h"

namespace kx {

namespace {

const std::vector<Column> SEQUENCE_COLUMNS{{"rank", CellKind::Number},    {"count", CellKind::Number},
                                           {"percent", CellKind::Number}, {"cumulative", CellKind::Number},
                                           {"ngram", CellKind::Text},     {"texts", CellKind::Number}};

// The last n positions of the text since the last break, fed to the counts.
class Sequences : public PositionVisitor {
public:
    // n must be at least 1, since positions() writes to the window's last slot.
    Sequences(std::size_t n, std::size_t bound) : counts(n, bound), window_(n) {}

    void startText(std::size_t text) override {
        text_ = static_cast<std::uint32_t>(text);
        held_ = 0;
    }
    void positions(const kxa_counts&, const std::uint32_t* types, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            if (types[i] == KXA_BREAK) {
                held_ = 0;
                continue;
            }
            // Shifts left by one and appends. With n = 3, the types 5 8 2 9 add {5,8,2} and then
            // {8,2,9}. A break only zeroes held_: the old numbers stay in the window, but n new
            // ones have pushed them out before held_ reaches n again, so no sequence spans a
            // break.
            std::copy(window_.begin() + 1, window_.end(), window_.begin());
            window_.back() = types[i];
            if (++held_ >= window_.size()) counts.add(window_.data(), text_);
        }
    }
    void emptyLine() override { held_ = 0; }
    void endText() override { held_ = 0; }

    NgramCounts counts;

private:
    std::vector<std::uint32_t> window_;
    std::size_t held_ = 0;
    std::uint32_t text_ = 0;
};

struct Kept {
    // An offset and not a pointer, because the vector reallocates as it grows. Ranking moves only
    // the Kept entries; the type numbers stay where they were appended.
    std::size_t types;  // the first of its n in `Counted::types`
    std::uint64_t count;
    std::uint32_t texts;
};

struct Counted {
    PositionPass pass;                 // no table for sequences given
    std::size_t n = 0;
    std::uint64_t total = 0;
    std::vector<std::uint32_t> types;  // n per kept n-gram
    std::vector<Kept> kept;            // in rank order
    std::vector<std::string> shown;    // per type of the table, where a kept n-gram uses it
};

std::vector<bool> usedTypes(const Counted& c, std::size_t types) {
    std::vector<bool> used(types, false);
    for (std::uint32_t t : c.types) used[t] = true;
    return used;
}

// The shown forms of the types a kept n-gram uses, from the pass's table.
void showUsed(const kxa_api& api, Counted& c) {
    // Sized by the whole table, so that shown can be indexed by type number; unused types keep an
    // empty string.
    const std::vector<bool> used = usedTypes(c, api.counts_types(c.pass.counts.get()));
    c.shown.assign(used.size(), std::string());
    for (std::uint32_t t = 0; t < used.size(); ++t) {
        if (!used[t]) continue;
        kxa_type type;
        api.counts_type(c.pass.counts.get(), t, &type);
        c.shown[t] = std::string(shownOf(type));
    }
}

// Kept n-grams by count, most first, then word by word in alphabetical order.
void rankKept(const kxa_api& api, Counted& c, unsigned threads) {
    const std::vector<bool> used = usedTypes(c, c.shown.size());
    std::vector<KeptType> words;
    for (std::uint32_t t = 0; t < used.size(); ++t)
        if (used[t]) words.push_back({t, static_cast<std::uint32_t>(c.shown[t].size()), c.shown[t].data(), 0, 0});
    sortAlphabetically(api, words, threads);
    // Maps a type number to its alphabetical place, so ranking compares integers, not strings. If
    // types 0, 1, 2 are "the", "cat", "a", order is {2, 1, 0}, and on equal counts "a cat" goes
    // before "the cat" because 0 < 2.
    std::vector<std::uint32_t> order(used.size(), 0);
    for (std::uint32_t i = 0; i < words.size(); ++i) order[words[i].index] = i;
    const auto alphabetical = [&](const Kept& a, const Kept& b) {
        for (std::size_t k = 0; k < c.n; ++k) {
            const std::uint32_t x = order[c.types[a.types + k]], y = order[c.types[b.types + k]];
            if (x != y) return x < y;
        }
        return false;
    };
    // Each used type has a place of its own, so two different sequences never compare equal and
    // the unstable sort still gives one fixed order.
    std::sort(c.kept.begin(), c.kept.end(), [&](const Kept& a, const Kept& b) {
        return a.count != b.count ? a.count > b.count : alphabetical(a, b);
    });
}

Counted countSequences(const kxa_api& api, const AnalysisRun& run, const SequenceOptions& options) {
    Sequences sequences(options.n, options.bound > 0 ? options.bound : NgramCounts::DEFAULT_BOUND);
    // Braced initializers are evaluated left to right, so total() is read after walkPositions has
    // fed the counts.
    Counted c{walkPositions(api, run, sequences), options.n, sequences.counts.total(), {}, {}, {}};
    sequences.counts.finish([&](const std::uint32_t* types, std::uint64_t count, std::uint32_t texts) {
        if (count < options.minCount) return;
        c.kept.push_back({c.types.size(), count, texts});
        c.types.insert(c.types.end(), types, types + options.n);
    });
    if (c.pass.report.brokenOff) return c;
    showUsed(api, c);
    rankKept(api, c, run.threads);
    return c;
}

Counted givenSequences(const kxa_api& api, const AnalysisRun& run, const SequenceOptions& options,
                       const CountedSequences& given) {
    // The shown forms come with the given counts, so there is no engine table to ask and showUsed
    // is not needed.
    Counted c{{EngineHandle<kxa_counts>(nullptr, EngineFree{&api}), given.report}, options.n, 0, {}, {}, given.shown};
    for (std::size_t i = 0; i < given.sequences.size(); ++i) {
        const CountedSequences::Sequence& s = given.sequences[i];
        // Added before the minCount test, so percentages refer to all sequences: counts 5, 3 and 1
        // with minCount 3 give a total of 9 and two kept.
        c.total += s.count;
        if (s.count < options.minCount) continue;
        c.kept.push_back({c.types.size(), s.count, static_cast<std::uint32_t>(s.texts)});
        // Sequence i owns the n type numbers from i * n on, so the counts must have been made with
        // the same n as options.n.
        const auto first = given.types.begin() + static_cast<std::ptrdiff_t>(i * options.n);
        c.types.insert(c.types.end(), first, first + static_cast<std::ptrdiff_t>(options.n));
    }
    rankKept(api, c, run.threads);
    return c;
}

std::string heading(const Counted& c, const SequenceOptions& options) {
    return "RANK  " + std::to_string(c.n) + "-word sequences  " + textCount(c.pass.report.textsRead) + "  " +
           groupedNumber(c.total) + " in all  " + groupedNumber(c.kept.size()) + " seen at least " +
           std::to_string(options.minCount) + (options.minCount == 1 ? " time" : " times");
}

// Each n-gram's fields and row (empty unless `rows`), in rank order.
template <typename Each>
void forEachSequence(const Counted& c, bool rows, Each&& each) {
    RankedRows rank(c.total);
    std::string joined;
    std::vector<std::string> fields;
    for (const Kept& k : c.kept) {
        joined.clear();
        for (std::size_t i = 0; i < c.n; ++i) joined += (i > 0 ? " " : "") + c.shown[c.types[k.types + i]];
        rank.next(joined, k.count, fields);
        // Cut back to the shared fields first, so the texts count lands in the last column even if
        // the previous round's value is still in the vector.
        fields.resize(RankedRows::FIELDS);
        fields.push_back(std::to_string(k.texts));
        each(fields, rows ? RankedRows::rowOf(fields) : std::string());
    }
}

// Moves the report out of `c`, so the heading and the output form must be taken from it
// beforehand.
WordList listOf(Counted& c, ResultTable table) {
    return {std::move(table), std::move(c.pass.report), c.total, c.kept.size()};
}

}  // namespace

WordList sequenceList(const AnalysisRun& run, const SequenceOptions& options) {
    const kxa_api& api = analysisEngine();
    Counted c = countSequences(api, run, options);
    ResultTable table;
    table.heading = heading(c, options);
    table.columns = SEQUENCE_COLUMNS;
    forEachSequence(c, true, [&table](std::vector<std::string>& fields, std::string row) {
        table.rows.push_back({std::move(row)});
        table.records.push_back(std::move(fields));
    });
    return listOf(c, std::move(table));
}

WordList writeSequences(const AnalysisRun& run, const SequenceOptions& options, TableForm form, const ByteSink& sink,
                        const CountedSequences* given) {
    const kxa_api& api = analysisEngine();
    Counted c = given != nullptr ? givenSequences(api, run, options, *given) : countSequences(api, run, options);
    const std::string head = heading(c, options);
    // Made only after counting, because the output form follows the first text read.
    TableWriter out(form, standardOutputForm(c.pass.report.firstForm), SEQUENCE_COLUMNS, sink);
    out.start(head);
    forEachSequence(c, form == TableForm::Text, [&out](const std::vector<std::string>& fields, const std::string& row) {
        out.row(row);
        out.record(fields);
    });
    out.finish();
    return listOf(c, {});
}

RunReport eachSequence(const AnalysisRun& run, std::size_t n, const std::function<void(kxa_counts&)>& typesDone,
                       const NgramCounts::Each& each) {
    const kxa_api& api = analysisEngine();
    Sequences sequences(n, NgramCounts::DEFAULT_BOUND);
    PositionPass pass = walkPositions(api, run, sequences);
    // Runs between the walk and finish: the caller can look up the types before sequences arrive
    // as bare type numbers. The table lives in `pass` until the return, so it stays valid during
    // those calls. Nothing is filtered or ranked here.
    typesDone(*pass.counts);
    sequences.counts.finish(each);
    return std::move(pass.report);
}

}  // namespace kx
