#include "analysis/word_lists.h"

#include <algorithm>

#include "analysis/ranked_rows.h"
#include "analysis/result_format.h"
#include "analysis/word_counting.h"
#include "console/run_error.h"

namespace kx {

namespace {

struct Listed {
    CountedTexts counted;
    std::vector<KeptType> types;  // in alphabetical order
    std::uint64_t tokens = 0;
};

Listed listWords(const kxa_api& api, const AnalysisRun& run, bool references) {
    Listed listed{countTexts(api, run, references), {}, 0};
    listed.types = keptTypes(api, *listed.counted.counts, run.words);
    sortAlphabetically(api, listed.types, run.threads);
    for (const KeptType& t : listed.types) listed.tokens += t.count;
    return listed;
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

// Each record of the frequency list with its row (empty unless `rows`), in rank order.
template <typename Each>
void forEachRanked(const Listed& listed, bool rows, Each&& each) {
    // Alphabetical already: a stable sort by count keeps ties in that order.
    const std::vector<KeptType>& types = listed.types;
    std::vector<std::uint32_t> ranked(types.size());
    for (std::uint32_t i = 0; i < ranked.size(); ++i) ranked[i] = i;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return types[a].count > types[b].count; });
    RankedRows rank(listed.tokens);
    for (std::uint32_t i : ranked) {
        std::vector<std::string> fields = rank.next(types[i].shownForm(), types[i].count);
        fields.push_back(std::to_string(types[i].texts));
        each(fields, rows ? RankedRows::rowOf(fields) : std::string());
    }
}

}  // namespace

WordList rankWords(const AnalysisRun& run) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, false);
    ResultTable table;
    table.heading = heading("RANK", listed, run.words);
    table.columns = RANK_COLUMNS;
    table.rows.reserve(listed.types.size());
    table.records.reserve(listed.types.size());
    forEachRanked(listed, true, [&table](const std::vector<std::string>& fields, std::string row) {
        table.rows.push_back({std::move(row)});
        table.records.push_back(fields);
    });
    return finished(listed, std::move(table));
}

// A word list written as it is made: `each(listed, out)` writes the rows and records.
template <typename Each>
WordList writeList(const AnalysisRun& run, bool references, const char* name, const std::vector<Column>& columns,
                   TableForm form, const ByteSink& sink, Each&& each) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, references);
    const std::string head = heading(name, listed, run.words);
    TableWriter out(form, standardOutputForm(listed.counted.report.firstForm), columns, sink);
    out.start(head);
    each(api, listed, out);
    out.finish();
    return finished(listed, {});
}

WordList writeRank(const AnalysisRun& run, TableForm form, const ByteSink& sink) {
    const auto each = [form](const kxa_api&, const Listed& listed, TableWriter& out) {
        forEachRanked(listed, form == TableForm::Text, [&out](const std::vector<std::string>& fields, const std::string& row) {
            out.row(row);
            out.record(fields);
        });
    };
    return writeList(run, false, "RANK", RANK_COLUMNS, form, sink, each);
}

namespace {

const std::vector<Column> INDEX_COLUMNS{{"word", CellKind::Text},
                                        {"count", CellKind::Number},
                                        {"file", CellKind::Text},
                                        {"lines", CellKind::Number},
                                        {"file_count", CellKind::Number}};

// Each word of the index with its records (one per text) and its row.
template <typename Each>
void forEachIndexed(const kxa_api& api, Listed& listed, const AnalysisRun& run, Each&& each) {
    kxa_counts* counts = listed.counted.counts.get();
    std::vector<std::uint32_t> order;
    order.reserve(listed.types.size());
    for (const KeptType& t : listed.types) order.push_back(t.index);
    api.counts_order(counts, order.data(), order.size());
    std::vector<kxa_reference> refs(4096);
    std::vector<std::vector<std::string>> records;
    for (const KeptType& kept : listed.types) {
        const std::uint32_t t = kept.index;
        const std::string word(kept.shownForm()), count = std::to_string(kept.count);
        std::string row = leftAligned(word, 20) + rightAligned(count, 8) + "  ";
        std::string lines;
        std::uint32_t text = UINT32_MAX;
        std::uint64_t line = 0, inText = 0;
        records.clear();
        const auto endText = [&] {
            if (text == UINT32_MAX) return;
            records.push_back({word, count, run.texts[text].label, lines, std::to_string(inText)});
            if (row.back() != ' ') row.push_back(' ');
            row += run.texts[text].label + ":" + lines;
        };
        // A reference for each occurrence: a line holding the word twice is cited once.
        for (std::uint64_t first = 0;;) {
            const std::size_t n = api.counts_references(counts, t, first, refs.data(), refs.size());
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
    checkCounts(api, *counts);
}

}  // namespace

WordList indexWords(const AnalysisRun& run) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, true);
    ResultTable table;
    table.heading = heading("ALPHABETIZE", listed, run.words);
    table.columns = INDEX_COLUMNS;
    forEachIndexed(api, listed, run, [&table](std::vector<std::vector<std::string>>& records, std::string row) {
        for (auto& r : records) table.records.push_back(std::move(r));
        table.rows.push_back({std::move(row)});
    });
    return finished(listed, std::move(table));
}

WordList writeIndex(const AnalysisRun& run, TableForm form, const ByteSink& sink) {
    const auto each = [&run](const kxa_api& api, Listed& listed, TableWriter& out) {
        forEachIndexed(api, listed, run, [&out](const std::vector<std::vector<std::string>>& records, const std::string& row) {
            out.row(row);
            for (const auto& r : records) out.record(r);
        });
    };
    return writeList(run, true, "ALPHABETIZE", INDEX_COLUMNS, form, sink, each);
}

}  // namespace kx
