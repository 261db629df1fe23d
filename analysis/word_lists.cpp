#include "analysis/word_lists.h"

#include <algorithm>

#include "analysis/result_format.h"
#include "analysis/word_counting.h"
#include "console/run_error.h"

namespace kx {

namespace {

struct Listed {
    CountedTexts counted;
    std::vector<std::uint32_t> types;  // kept, in alphabetical order
    std::uint64_t tokens = 0;
};

Listed listWords(const kxa_api& api, const AnalysisRun& run, bool references) {
    Listed listed{countTexts(api, run, references), {}, 0};
    listed.types = keptTypes(api, *listed.counted.counts, run.words);
    sortAlphabetically(api, *listed.counted.counts, listed.types);
    for (std::uint32_t t : listed.types) {
        kxa_type type;
        api.counts_type(listed.counted.counts.get(), t, &type);
        listed.tokens += type.count;
    }
    return listed;
}

std::string heading(std::string_view name, const Listed& listed, std::size_t texts) {
    std::string h = std::string(name) + "  " + textCount(texts) + "  " + groupedNumber(listed.tokens) + " tokens  " +
                    groupedNumber(listed.types.size()) + " types";
    if (listed.tokens > 0)
        h += "  type/token " + twoDecimals(static_cast<double>(listed.types.size()) / static_cast<double>(listed.tokens));
    return h;
}

WordList finished(Listed& listed, ResultTable table) {
    WordList list{std::move(table), std::move(listed.counted.report), listed.tokens, listed.types.size()};
    return list;
}

}  // namespace

WordList rankWords(const AnalysisRun& run) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, false);
    const kxa_counts* counts = listed.counted.counts.get();
    std::vector<kxa_type> types(listed.types.size());
    for (std::size_t i = 0; i < types.size(); ++i) api.counts_type(counts, listed.types[i], &types[i]);
    // Alphabetical already: a stable sort by count keeps ties in that order.
    std::stable_sort(types.begin(), types.end(), [](const kxa_type& a, const kxa_type& b) { return a.count > b.count; });

    ResultTable table;
    table.heading = heading("RANK", listed, run.texts.size());
    table.columns = {"rank", "count", "percent", "cumulative", "word"};
    table.rows.reserve(types.size());
    table.records.reserve(types.size());
    std::uint64_t rank = 0, cumulative = 0;
    const double total = static_cast<double>(std::max<std::uint64_t>(listed.tokens, 1));
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i == 0 || types[i].count != types[i - 1].count) rank = i + 1;
        cumulative += types[i].count;
        std::vector<std::string> fields{std::to_string(rank), std::to_string(types[i].count),
                                        twoDecimals(100.0 * static_cast<double>(types[i].count) / total),
                                        twoDecimals(100.0 * static_cast<double>(cumulative) / total),
                                        std::string(shownOf(types[i]))};
        table.rows.push_back({rightAligned(fields[0], 7) + rightAligned(fields[1], 10) + rightAligned(fields[2], 8) +
                              rightAligned(fields[3], 8) + "  " + fields[4]});
        table.records.push_back(std::move(fields));
    }
    return finished(listed, std::move(table));
}

WordList indexWords(const AnalysisRun& run) {
    const kxa_api& api = analysisEngine();
    Listed listed = listWords(api, run, true);
    kxa_counts* counts = listed.counted.counts.get();
    api.counts_order(counts, listed.types.data(), listed.types.size());

    ResultTable table;
    table.heading = heading("ALPHABETIZE", listed, run.texts.size());
    table.columns = {"word", "count", "file", "lines"};
    std::vector<kxa_reference> refs(4096);
    for (std::uint32_t t : listed.types) {
        kxa_type type;
        api.counts_type(counts, t, &type);
        const std::string word(shownOf(type)), count = std::to_string(type.count);
        std::string row = leftAligned(word, 20) + rightAligned(count, 8) + "  ";
        std::string lines;
        std::uint32_t text = UINT32_MAX;
        const auto endText = [&] {
            if (text == UINT32_MAX) return;
            table.records.push_back({word, count, run.texts[text].label, lines});
            if (row.back() != ' ') row.push_back(' ');
            row += run.texts[text].label + ":" + lines;
        };
        for (std::uint64_t first = 0;;) {
            const std::size_t n = api.counts_references(counts, t, first, refs.data(), refs.size());
            for (std::size_t i = 0; i < n; ++i) {
                if (refs[i].text != text) {
                    endText();
                    text = refs[i].text;
                    lines.clear();
                } else {
                    lines.push_back(',');
                }
                lines += std::to_string(refs[i].line);
            }
            if (n < refs.size()) break;
            first += n;
        }
        endText();
        table.rows.push_back({std::move(row)});
    }
    if (api.counts_failed(counts)) raiseError(DISK_MEDIA_ERROR);
    return finished(listed, std::move(table));
}

}  // namespace kx
