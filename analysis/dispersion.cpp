/*
 * Shows how evenly the hits of search terms are spread over the texts. Hits, driven by
 * walkPositions, notes each text's length and where its hits fall; dispersionOf adds these up, and
 * partsOf and measure turn them into DP, DPnorm and D. Several texts are compared with one
 * another, while a single text is compared part by part within itself. dispersionTable then prints
 * one row for each text with a plot of its hits, and closes the records with one for the whole
 * run.
 */
#include "analysis/dispersion.h"

#include <algorithm>
#include <cmath>

#include "analysis/result_format.h"
#include "analysis/term_types.h"
#include "analysis/text_positions.h"
#include "analysis/word_counting.h"

namespace kx {

namespace {

// A single text taken as one part would have a share of 1 and DP 0 whatever its hits, and DPnorm
// and D would divide by 0. Ten parts give something to compare.
constexpr std::size_t ONE_TEXT_PARTS = 10;

// Each text's positions and where its hits are; the last text's hits are
// kept for the parts of a run of one text.
class Hits : public PositionVisitor {
public:
    Hits(TermHits& terms, const AnalysisRun& run) : terms_(terms), run_(run) {}

    void startText(std::size_t text) override {
        texts.push_back({run_.texts[text].label});
        // Cleared at the start of a text and not at its end, so the last text's hits are still
        // there for partsOf.
        at.clear();
    }
    void positions(const kxa_counts& counts, const std::uint32_t* types, std::size_t count) override {
        TextDispersion& t = texts.back();
        for (std::size_t i = 0; i < count; ++i) {
            // Breaks are not counted, so positions number the words alone.
            if (types[i] == KXA_BREAK) continue;
            // A hit is where its first word is.
            terms_.position(counts, types[i], [&](std::size_t words) { at.push_back(t.positions + 1 - words); });
            // t.positions is still the index, from 0, of the word at hand, because it is raised
            // only afterwards. A hit of 2 words ending at 7 is put at 7 + 1 - 2 = 6.
            ++t.positions;
        }
    }
    void emptyLine() override { terms_.breakHere(); }
    void endText() override {
        terms_.breakHere();
        TextDispersion& t = texts.back();
        t.hits = at.size();
        // Done at the end because it needs the text's full length. Each p is below t.positions, so
        // the cell stays below PLOT_CELLS, and a text without positions has no hits to divide for.
        // Multiplying first keeps the whole-number division from giving 0 each time.
        for (std::uint64_t p : at) ++t.cells[p * PLOT_CELLS / t.positions];
    }

    std::vector<TextDispersion> texts;
    std::vector<std::uint64_t> at;  // the current (last) text's hits

private:
    TermHits& terms_;
    const AnalysisRun& run_;
};

struct Part {
    double positions = 0, hits = 0;
};

// The parts: the texts; for one text, ten equal parts of its positions, the last taking the rest.
std::vector<Part> partsOf(const Hits& h) {
    std::vector<Part> parts;
    if (h.texts.size() != 1) {
        for (const TextDispersion& t : h.texts) parts.push_back({static_cast<double>(t.positions), static_cast<double>(t.hits)});
        return parts;
    }
    // With 95 positions the size is 9: nine parts of 9 and a last one of 14. Below 10 positions
    // the size is 0 and the last part holds everything.
    const std::uint64_t n = h.texts[0].positions, size = n / ONE_TEXT_PARTS;
    parts.resize(ONE_TEXT_PARTS);
    for (std::size_t k = 0; k < ONE_TEXT_PARTS; ++k)
        parts[k].positions = static_cast<double>(k + 1 < ONE_TEXT_PARTS ? size : n - size * (ONE_TEXT_PARTS - 1));
    // The min brings hits in the rest into the last part: at 94 of 95, 94 / 9 is 10 and becomes 9.
    // A size of 0 must not be divided by.
    for (std::uint64_t p : h.at) parts[size > 0 ? std::min<std::uint64_t>(p / size, ONE_TEXT_PARTS - 1) : ONE_TEXT_PARTS - 1].hits += 1;
    return parts;
}

void measure(DispersionResult& r, const std::vector<Part>& parts) {
    const double total = static_cast<double>(r.positions), hits = static_cast<double>(r.hits);
    double dp = 0, smallest = 1, mean = 0;
    std::vector<double> rates;
    for (const Part& p : parts) {
        const double share = p.positions / total;
        dp += std::fabs(p.hits / hits - share);
        smallest = std::min(smallest, share);
        // An empty part has rate 0 and still counts in the mean, where each part weighs the same
        // whatever its size.
        rates.push_back(p.positions > 0 ? p.hits / p.positions : 0);
        mean += rates.back();
    }
    mean /= static_cast<double>(parts.size());
    double variance = 0;
    for (double rate : rates) variance += (rate - mean) * (rate - mean);
    const double sd = std::sqrt(variance / static_cast<double>(parts.size()));
    r.dp = dp / 2;
    r.dpNorm = r.dp / (1 - smallest);
    r.d = 1 - (sd / mean) / std::sqrt(static_cast<double>(parts.size()) - 1);
}

}  // namespace

DispersionResult dispersionOf(const AnalysisRun& run, const std::vector<std::string>& terms) {
    const kxa_api& api = analysisEngine();
    TermHits matching(api, terms, engineOptions(run.words));
    Hits hits(matching, run);
    DispersionResult result;
    result.terms = terms;
    result.report = walkPositions(api, run, hits).report;
    for (const TextDispersion& t : hits.texts) {
        result.hits += t.hits;
        result.positions += t.positions;
        result.range += t.hits > 0 ? 1 : 0;
    }
    result.defined = result.hits > 0;
    // Without hits the measures would divide by 0, so they are left alone and the table shows "-"
    // for them.
    if (result.defined) measure(result, partsOf(hits));
    // Moved last, since the sums and partsOf still read hits.texts.
    result.texts = std::move(hits.texts);
    return result;
}

namespace {

const std::vector<Column> DISPERSION_COLUMNS{{"file", CellKind::Text},     {"positions", CellKind::Number},
                                             {"hits", CellKind::Number},   {"per_10000", CellKind::Number},
                                             {"dp", CellKind::Number},     {"dpnorm", CellKind::Number},
                                             {"d", CellKind::Number}};

constexpr std::size_t LABEL_WIDTH = 9;

double perTenThousand(std::uint64_t hits, std::uint64_t positions) {
    return positions > 0 ? 10000.0 * static_cast<double>(hits) / static_cast<double>(positions) : 0;
}

std::string plotOf(const TextDispersion& t) {
    std::string plot;
    // Three or four hits give the third shade, five or more the full block. Each cell adds one
    // character, though the shades take several bytes.
    for (std::uint32_t n : t.cells) plot += n == 0 ? " " : n == 1 ? "░" : n == 2 ? "▒" : n <= 4 ? "▓" : "█";
    return plot;
}

// The label cut from the left with « to fit its column, a blank after it.
std::string labelCell(const std::string& label) {
    // A label of 8 characters or fewer is filled to 9, so at least one blank follows it.
    if (characterCount(label) < LABEL_WIDTH) return leftAligned(label, LABEL_WIDTH);
    std::size_t from = label.size();
    // Steps back over 7 whole characters, passing the inner bytes of each; with « and the blank
    // they make 9. "chapter-12.txt" becomes "«-12.txt ".
    for (std::size_t kept = 0; kept + 2 < LABEL_WIDTH; ++kept)
        do --from;
        while (from > 0 && (static_cast<unsigned char>(label[from]) & 0xC0) == 0x80);
    return "«" + label.substr(from) + " ";
}

std::string measureOf(const DispersionResult& r, double value, int places) { return r.defined ? decimals(value, places) : "-"; }

}  // namespace

ResultTable dispersionTable(const DispersionResult& result, DispersionOrder order) {
    std::vector<const TextDispersion*> rows;
    for (const TextDispersion& t : result.texts) rows.push_back(&t);
    const auto rate = [](const TextDispersion* t) { return perTenThousand(t->hits, t->positions); };
    // With neither order chosen the texts stay in the order of the run, which also settles ties in
    // both sorts.
    if (order == DispersionOrder::Hits)
        std::stable_sort(rows.begin(), rows.end(), [](const TextDispersion* a, const TextDispersion* b) { return a->hits > b->hits; });
    if (order == DispersionOrder::PerTenThousand)
        std::stable_sort(rows.begin(), rows.end(), [&](const TextDispersion* a, const TextDispersion* b) { return rate(a) > rate(b); });
    ResultTable table;
    std::string terms;
    for (const std::string& t : result.terms) terms += (terms.empty() ? "" : " ") + t;
    table.heading = "SEARCH  dispersion of " + terms + "  " + groupedNumber(result.hits) + (result.hits == 1 ? " hit" : " hits") +
                    "  range " + std::to_string(result.range) + " of " + std::to_string(result.texts.size()) + "  DP " +
                    measureOf(result, result.dp, 2) + "  DPnorm " + measureOf(result, result.dpNorm, 2) + "  D " +
                    measureOf(result, result.d, 2);
    table.columns = DISPERSION_COLUMNS;
    table.rows.push_back({leftAligned("file", LABEL_WIDTH) + rightAligned("words", 7) + rightAligned("hits", 6) +
                          rightAligned("/10000", 7) + " plot"});
    for (const TextDispersion* t : rows) {
        // The rate's width of 8 matches the heading's 7 and the blank before "plot", so the plots
        // start under that word.
        table.rows.push_back({labelCell(t->label) + rightAligned(std::to_string(t->positions), 7) +
                              rightAligned(std::to_string(t->hits), 6) + rightAligned(twoDecimals(rate(t)), 8) + plotOf(*t)});
        table.records.push_back({t->label, std::to_string(t->positions), std::to_string(t->hits), decimals(rate(t), 4), "", "", ""});
    }
    const auto exact = [&](double value) { return result.defined ? decimals(value, 4) : std::string(); };
    // The measures belong to the whole run, so only this record, marked "*", has them; they are
    // empty where there were no hits.
    table.records.push_back({"*", std::to_string(result.positions), std::to_string(result.hits),
                             decimals(perTenThousand(result.hits, result.positions), 4), exact(result.dp), exact(result.dpNorm),
                             exact(result.d)});
    return table;
}

}  // namespace kx
