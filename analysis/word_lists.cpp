#include "analysis/word_lists.h"

#include <algorithm>
#include <utility>

#include "analysis/ranked_rows.h"
#include "analysis/result_format.h"
#include "analysis/word_counting.h"
#include "console/run_error.h"

namespace kx {

namespace {

// The words of a list: counted here into the engine's table, or given.
struct Listed {
    CountedTexts counted;                 // no table where the counts are given
    const CountedWords* given = nullptr;
    std::vector<KeptType> types;          // in alphabetical order
    std::uint64_t tokens = 0;
};

void sortListed(const kxa_api& api, Listed& listed, unsigned threads) {
    sortAlphabetically(api, listed.types, threads);
    for (const KeptType& t : listed.types) listed.tokens += t.count;
}

Listed listWords(const kxa_api& api, const AnalysisRun& run, bool references) {
    Listed listed{countTexts(api, run, references), nullptr, {}, 0};
    listed.types = keptTypes(api, *listed.counted.counts, run.words, run.threads);
    sortListed(api, listed, run.threads);
    return listed;
}

Listed listGiven(const kxa_api& api, const AnalysisRun& run, const CountedWords& given) {
    Listed listed{{EngineHandle<kxa_counts>(nullptr, EngineFree{&api}), given.report}, &given, {}, 0};
    const TypeFilter filter(api, run.words);
    for (std::uint32_t i = 0; i < given.types.size(); ++i) {
        const CountedWords::Type& t = given.types[i];
        if (filter.keeps(t.key, t.shown))
            listed.types.push_back({i, static_cast<std::uint32_t>(t.shown.size()), t.shown.data(), t.count, t.texts});
    }
    sortListed(api, listed, run.threads);
    return listed;
}

// Up to out.size() references of type `t` from `first` on, in text and line order.
std::size_t referencesOf(const kxa_api& api, Listed& listed, std::uint32_t t, std::uint64_t first,
                         std::vector<kxa_reference>& out) {
    if (listed.given == nullptr) return api.counts_references(listed.counted.counts.get(), t, first, out.data(), out.size());
    const std::vector<kxa_reference>& all = listed.given->types[t].references;
    const std::size_t n = first >= all.size() ? 0 : std::min<std::size_t>(out.size(), all.size() - first);
    std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(first), n, out.begin());
    return n;
}

// What was left out of the counts: "stop list: stop_en.txt, 2 letters or more".
std::string leftOut(const WordOptions& words) {
    std::string out;
    if (!words.stopList.empty()) out = "stop list: " + words.stopList;
    if (words.minLength > 1) out += (out.empty() ? "" : ", ") + std::to_string(words.minLength) + " letters or more";
    return out;
}

// The texts counted are those read: a skipped one adds nothing to the totals.
std::string heading(std::string_view name, const Listed& listed, const WordOptions& words) {
    std::string h = std::string(name) + "  " + textCount(listed.counted.report.textsRead) + "  " + groupedNumber(listed.tokens) +
                    (listed.tokens == 1 ? " token  " : " tokens  ") + groupedNumber(listed.types.size()) +
                    (listed.types.size() == 1 ? " type" : " types");
    if (listed.tokens > 0)
        h += "  type/token " + twoDecimals(static_cast<double>(listed.types.size()) / static_cast<double>(listed.tokens));
    const std::string omitted = leftOut(words);
    return omitted.empty() ? h : h + "  " + omitted;
}

// Moves the report out of listed, so the heading, which reads textsRead from it, must be made
// before this is called.
WordList finished(Listed& listed, ResultTable table) {
    WordList list{std::move(table), std::move(listed.counted.report), listed.tokens, listed.types.size()};
    return list;
}

const std::vector<Column> RANK_COLUMNS{{"rank", CellKind::Number},
                                       {"count", CellKind::Number},
                                       {"percent", CellKind::Number},
                                       {"cumulative", CellKind::Number},
                                       {"word", CellKind::Text},
                                       {"texts", CellKind::Number}};

// The frequency list in rank order. The types are in alphabetical order
// already: a stable sort by count keeps ties in that order.
class RankedTypes {
public:
    explicit RankedTypes(const Listed& listed)
        : types_(listed.types), ranked_(listed.types.size()), before_(1, 0), tokens_(listed.tokens) {
        rank();
        before_.reserve(ranked_.size() + 1);
        for (const std::uint32_t t : ranked_) before_.push_back(before_.back() + countOf(t));
    }
    std::size_t size() const { return ranked_.size(); }

    // each(fields, row) for the records [first, last), the row empty unless `rows`.
    template <typename Each>
    void forEach(std::size_t first, std::size_t last, bool rows, Each&& each) const {
        RankedRows rank = first == 0 ? RankedRows(tokens_)
                                     : RankedRows(tokens_, first, rankOf(first - 1), countOf(ranked_[first - 1]), before_[first]);
        std::vector<std::string> fields;
        for (std::size_t i = first; i < last; ++i) {
            // The types are read in rank order, all over the list and the table.
            if (i + 2 * AHEAD < last) __builtin_prefetch(&types_[ranked_[i + 2 * AHEAD]]);
            if (i + AHEAD < last) __builtin_prefetch(types_[ranked_[i + AHEAD]].shown);
            const KeptType& type = types_[ranked_[i]];
            rank.next(type.shownForm(), type.count, fields);
            fields.resize(RankedRows::FIELDS + 1);
            fields.back() = std::to_string(type.texts);
            each(fields, rows ? RankedRows::rowOf(fields) : std::string());
        }
    }

private:
    static constexpr std::size_t AHEAD = 8;
    // Counts below this are ranked by a counting sort, the few above by a stable sort.
    static constexpr std::uint64_t FEW = 1u << 12;

    std::uint64_t countOf(std::uint32_t type) const { return types_[type].count; }
    // Most first, ties in alphabetical order: slot FEW - count of a count
    // below FEW, slot 0 the rest.
    void rank() {
        const auto slotOf = [this](std::uint32_t t) { return countOf(t) >= FEW ? 0 : FEW - countOf(t); };
        std::vector<std::uint32_t> start(FEW + 1, 0);
        for (std::uint32_t t = 0; t < ranked_.size(); ++t) ++start[slotOf(t)];
        std::uint32_t sum = 0;
        for (std::uint32_t& s : start) sum += std::exchange(s, sum);
        const std::uint32_t many = start[1];
        for (std::uint32_t t = 0; t < ranked_.size(); ++t) ranked_[start[slotOf(t)]++] = t;
        std::stable_sort(ranked_.begin(), ranked_.begin() + many, [&](std::uint32_t a, std::uint32_t b) { return countOf(a) > countOf(b); });
    }
    // Tied counts share the lowest rank: one more than the types counted more often.
    std::uint64_t rankOf(std::size_t i) const {
        const std::uint64_t count = countOf(ranked_[i]);
        const auto more = std::partition_point(ranked_.begin(), ranked_.begin() + static_cast<std::ptrdiff_t>(i),
                                               [&](std::uint32_t t) { return countOf(t) > count; });
        return static_cast<std::uint64_t>(more - ranked_.begin()) + 1;
    }

    const std::vector<KeptType>& types_;
    std::vector<std::uint32_t> ranked_;
    std::vector<std::uint64_t> before_;  // the tokens of the types ranked before each, and of all
    std::uint64_t tokens_;
};

}  // namespace

WordList rankWords(const AnalysisRun& run) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, false);
    ResultTable table;
    table.heading = heading("RANK", listed, run.words);
    table.columns = RANK_COLUMNS;
    table.rows.reserve(listed.types.size());
    table.records.reserve(listed.types.size());
    const RankedTypes ranked(listed);
    ranked.forEach(0, ranked.size(), true, [&table](const std::vector<std::string>& fields, std::string row) {
        table.rows.push_back({std::move(row)});
        table.records.push_back(fields);
    });
    return finished(listed, std::move(table));
}

namespace {

// A word list written as it is made, of the run's texts or of the counts
// `given`: `each(listed, out)` writes the rows and records.
template <typename Each>
WordList writeList(const AnalysisRun& run, bool references, const CountedWords* given, const char* name,
                   const std::vector<Column>& columns, TableForm form, const ByteSink& sink, Each&& each) {
    const kxa_api& api = analysisEngine();
    Listed listed = given != nullptr ? listGiven(api, run, *given) : listWords(api, run, references);
    const std::string head = heading(name, listed, run.words);
    TableWriter out(form, standardOutputForm(listed.counted.report.firstForm), columns, sink);
    out.start(head);
    each(api, listed, out);
    out.finish();
    return finished(listed, {});
}

}  // namespace

WordList writeRank(const AnalysisRun& run, TableForm form, const ByteSink& sink, const CountedWords* given) {
    // The rows are made on the run's threads.
    const auto each = [form, &run](const kxa_api&, const Listed& listed, TableWriter& out) {
        const RankedTypes ranked(listed);
        out.parts(ranked.size(), run.threads, [&](std::size_t first, std::size_t last, const TableWriter::Add& add) {
            ranked.forEach(first, last, form == TableForm::Text, add);
        });
    };
    return writeList(run, false, given, "RANK", RANK_COLUMNS, form, sink, each);
}

namespace {

const std::vector<Column> INDEX_COLUMNS{{"word", CellKind::Text},
                                        {"count", CellKind::Number},
                                        {"file", CellKind::Text},
                                        {"lines", CellKind::Number},
                                        {"file_count", CellKind::Number}};

// Each word of the index with its records (one per text) and its row (empty
// unless `rows`: a row of a common word is as long as its records).
template <typename Each>
void forEachIndexed(const kxa_api& api, Listed& listed, const AnalysisRun& run, bool rows, Each&& each) {
    kxa_counts* counts = listed.counted.counts.get();
    if (counts != nullptr) {
        std::vector<std::uint32_t> order;
        order.reserve(listed.types.size());
        for (const KeptType& t : listed.types) order.push_back(t.index);
        api.counts_order(counts, order.data(), order.size());
    }
    std::vector<kxa_reference> refs(4096);
    std::vector<std::vector<std::string>> records;
    for (const KeptType& kept : listed.types) {
        const std::uint32_t t = kept.index;
        const std::string word(kept.shownForm()), count = std::to_string(kept.count);
        std::string row = rows ? leftAligned(word, 20) + rightAligned(count, 8) + "  " : std::string();
        std::string lines;
        std::uint32_t text = UINT32_MAX;
        std::uint64_t line = 0, inText = 0;
        records.clear();
        const auto endText = [&] {
            if (text == UINT32_MAX) return;
            records.push_back({word, count, run.texts[text].label, lines, std::to_string(inText)});
            if (!rows) return;
            if (row.back() != ' ') row.push_back(' ');
            row += run.texts[text].label + ":" + lines;
        };
        // A reference for each occurrence: a line holding the word twice is cited once.
        for (std::uint64_t first = 0;;) {
            const std::size_t n = referencesOf(api, listed, t, first, refs);
            for (std::size_t i = 0; i < n; ++i) {
                if (refs[i].text != text) {
                    endText();
                    text = refs[i].text;
                    lines.clear();
                    inText = 0;
                } else if (refs[i].line == line) {
                    ++inText;
                    continue;
                } else {
                    lines.push_back(',');
                }
                ++inText;
                line = refs[i].line;
                lines += std::to_string(line);
            }
            if (n < refs.size()) break;
            first += n;
        }
        endText();
        each(records, std::move(row));
    }
    if (counts != nullptr) checkCounts(api, *counts);
}

}  // namespace

WordList indexWords(const AnalysisRun& run) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, true);
    ResultTable table;
    table.heading = heading("ALPHABETIZE", listed, run.words);
    table.columns = INDEX_COLUMNS;
    forEachIndexed(api, listed, run, true, [&table](std::vector<std::vector<std::string>>& records, std::string row) {
        for (auto& r : records) table.records.push_back(std::move(r));
        table.rows.push_back({std::move(row)});
    });
    return finished(listed, std::move(table));
}

WordList writeIndex(const AnalysisRun& run, TableForm form, const ByteSink& sink, const CountedWords* given) {
    const auto each = [&run, form](const kxa_api& api, Listed& listed, TableWriter& out) {
        forEachIndexed(api, listed, run, form == TableForm::Text,
                       [&out](const std::vector<std::vector<std::string>>& records, const std::string& row) {
            out.row(row);
            for (const auto& r : records) out.record(r);
        });
    };
    return writeList(run, true, given, "ALPHABETIZE", INDEX_COLUMNS, form, sink, each);
}

}  // namespace kx
