/*
 * Counts two sets of texts separately, joins their words by compared form and measures how far
 * each word sets the target apart from the reference. keyness() does this work once and leaves the
 * words sorted by signed G²; the table and the streaming writer read that result and reorder
 * pointers to its words when log ratio is asked for. Both take their lines from the same heading,
 * row and record helpers, so they show the same figures.
 */
#include "analysis/keyness.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "analysis/alphabetical_order.h"
#include "analysis/result_format.h"
#include "analysis/word_counting.h"

namespace kx {

namespace {

struct Side {
    CountedTexts counted;
    std::vector<KeptType> types;
    std::uint64_t tokens = 0;
};

Side countSide(const kxa_api& api, const AnalysisRun& run) {
    Side side{countTexts(api, run, false), {}, 0};
    side.types = keptTypes(api, *side.counted.counts, run.words, run.threads);
    for (const KeptType& t : side.types) side.tokens += t.count;
    return side;
}

double rate(double count, double tokens) { return tokens > 0 ? count / tokens : 0; }

// The figures of a word with `a` of `c` target tokens and `b` of `d` reference tokens.
void measure(KeyWord& w, double c, double d) {
    // Needs c and d above zero. With a = 30 and b = 10 in 1000 tokens each, both expected counts
    // are 20, g2 is 2 * (30 ln 1.5 + 10 ln 0.5) = 10.47, logRatio is log2(3) = 1.58 and bic is
    // 10.47 - ln 2000 = 2.86.
    const double a = static_cast<double>(w.target), b = static_cast<double>(w.reference);
    const double e1 = c * (a + b) / (c + d), e2 = d * (a + b) / (c + d);
    // A zero count adds nothing; without the test, 0 * log(0) would give NaN and spoil the sort.
    const auto term = [](double o, double e) { return o > 0 ? o * std::log(o / e) : 0.0; };
    const double g2 = 2 * (term(a, e1) + term(b, e2));
    // G² itself cannot tell which side uses the word more, so the rates decide the sign. bic below
    // takes the unsigned g2.
    w.g2 = rate(a, c) < rate(b, d) ? -g2 : g2;
    w.logRatio = std::log2(rate(a > 0 ? a : 0.5, c) / rate(b > 0 ? b : 0.5, d));
    w.bic = g2 - std::log(c + d);
    w.targetPm = 1e6 * rate(a, c);
    w.referencePm = 1e6 * rate(b, d);
}

}  // namespace

KeynessResult keyness(const AnalysisRun& target, const AnalysisRun& reference) {
    const kxa_api& api = analysisEngine();
    Side t = countSide(api, target), r = countSide(api, reference);
    KeynessResult result;
    result.targetTokens = t.tokens;
    result.referenceTokens = r.tokens;
    result.referenceTexts = r.counted.report.textsRead;
    // Only the report leaves `t`; join() still reads its counts and types.
    result.report = std::move(t.counted.report);
    result.report.brokenOff = result.report.brokenOff || r.counted.report.brokenOff;
    for (TextProblem& p : r.counted.report.problems) result.report.problems.push_back(std::move(p));
    // An empty side would make rates and expected counts meaningless, so the result carries the
    // totals and problems but no words.
    if (t.tokens == 0 || r.tokens == 0) return result;

    // Every word of either side, joined by its compared form, each with both counts.
    std::vector<KeptType> words;
    std::vector<KeyWord> keyed;
    std::unordered_map<std::string_view, std::size_t> at;  // keys in the count tables
    const auto join = [&](const Side& side, bool isTarget) {
        for (const KeptType& type : side.types) {
            kxa_type key;
            api.counts_type(side.counted.counts.get(), type.index, &key);
            // The next free position is offered as the value. A new word takes it in `words` and
            // `keyed` alike; a word already there keeps its old position, and only the count of
            // the side being joined is set. A word found on one side alone keeps 0 for the other.
            const auto [found, added] = at.try_emplace(std::string_view(key.key, key.key_length), words.size());
            if (added) {
                words.push_back({static_cast<std::uint32_t>(words.size()), type.shownLength, type.shown, 0});
                keyed.push_back({std::string(type.shownForm())});
            }
            (isTarget ? keyed[found->second].target : keyed[found->second].reference) = type.count;
        }
    };
    at.reserve(t.types.size() + r.types.size());
    // The target goes first, so a word both sides have is shown in the target's form.
    join(t, true);
    join(r, false);
    // Sorting moves the light entries of `words`; each one's index still leads to its figures in
    // `keyed`. Filling the result in this order is what lets the stable sort by G² leave equal
    // words alphabetical.
    sortAlphabetically(api, words, target.threads);
    const double c = static_cast<double>(t.tokens), d = static_cast<double>(r.tokens);
    for (const KeptType& w : words) {
        result.words.push_back(std::move(keyed[w.index]));
        measure(result.words.back(), c, d);
    }
    std::stable_sort(result.words.begin(), result.words.end(), [](const KeyWord& x, const KeyWord& y) { return x.g2 > y.g2; });
    return result;
}

namespace {

// recordOf() fills its cells in this order, so the two must change together.
const std::vector<Column> KEYNESS_COLUMNS{{"word", CellKind::Text},      {"target", CellKind::Number},
                                          {"target_pm", CellKind::Number}, {"reference", CellKind::Number},
                                          {"reference_pm", CellKind::Number}, {"g2", CellKind::Number},
                                          {"log_ratio", CellKind::Number}, {"bic", CellKind::Number}};

std::string keynessRow(const std::vector<std::string>& cells) { return alignedRow(cells, 18, {8, 10, 8, 10, 10, 8, 8}); }

std::vector<const KeyWord*> inOrder(const KeynessResult& result, KeynessOrder order) {
    // The pointers reach into `result`, which must outlive them and stay unchanged. G2 needs no
    // sort here because keyness() left the words in that order; under LogRatio, ties keep it.
    std::vector<const KeyWord*> words;
    for (const KeyWord& w : result.words) words.push_back(&w);
    if (order == KeynessOrder::LogRatio)
        std::stable_sort(words.begin(), words.end(), [](const KeyWord* a, const KeyWord* b) { return a->logRatio > b->logRatio; });
    return words;
}

std::string headingOf(const KeynessResult& result) {
    return "RANK  keyness  " + textCount(result.report.textsRead) + "  " + groupedNumber(result.targetTokens) +
           " tokens against " + textCount(result.referenceTexts) + "  " + groupedNumber(result.referenceTokens) + " tokens";
}

const std::string& namesRow() {
    static const std::string names = keynessRow({"word", "target", "per M", "ref", "per M", "G2", "ratio", "BIC"});
    return names;
}

std::string rowOf(const KeyWord& w) {
    return keynessRow({w.word, std::to_string(w.target), twoDecimals(w.targetPm), std::to_string(w.reference),
                       twoDecimals(w.referencePm), twoDecimals(w.g2), twoDecimals(w.logRatio), twoDecimals(w.bic)});
}

std::vector<std::string> recordOf(const KeyWord& w) {
    return {w.word, std::to_string(w.target), decimals(w.targetPm, 4), std::to_string(w.reference), decimals(w.referencePm, 4),
            decimals(w.g2, 4), decimals(w.logRatio, 4), decimals(w.bic, 4)};
}

}  // namespace

ResultTable keynessTable(const KeynessResult& result, KeynessOrder order) {
    ResultTable table;
    table.heading = headingOf(result);
    table.columns = KEYNESS_COLUMNS;
    // The names take the first row but have no record, so the word in records[i] is shown in
    // rows[i + 1].
    table.rows.push_back({namesRow()});
    for (const KeyWord* w : inOrder(result, order)) {
        table.rows.push_back({rowOf(*w)});
        table.records.push_back(recordOf(*w));
    }
    return table;
}

void writeKeyness(const KeynessResult& result, KeynessOrder order, TableForm form, TextForm text, const ByteSink& sink) {
    TableWriter out(form, text, KEYNESS_COLUMNS, sink);
    out.start(headingOf(result));
    if (form == TableForm::Text) out.row(namesRow());
    for (const KeyWord* w : inOrder(result, order)) {
        if (form == TableForm::Text)
            out.row(rowOf(*w));
        else
            out.record(recordOf(*w));
    }
    out.finish();
}

}  // namespace kx
