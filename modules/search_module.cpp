// SEARCH: keyword in context over the texts in force, in three orders.
#include <algorithm>
#include <memory>

#include "analysis/collocates.h"
#include "analysis/dispersion.h"
#include "analysis/kwic_hits.h"
#include "analysis/search_terms.h"
#include "analysis/text_set.h"
#include "analysis/word_counting.h"
#include "console/utf8_lines.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "modules/result_viewer.h"
#include "modules/screen_text.h"

namespace kx {
namespace {

// The numbers here are a promise about KwicOrder: search casts the pressed key straight to that
// type, so help text and enumerator values must change together.
constexpr const char* SORT_HELP = "W:write  1:text order  2:keyword, right context  3:keyword, left context";

constexpr const char* COLLOCATE_HELP = "W:write  1:G2  2:MI  3:t-score  4:logDice  5:together";

// typed and terms run in parallel: terms[i] is typed[i] encoded as UTF-8. The typed form names the
// result file, the encoded one is searched for.
struct TermsRun {
    std::vector<Text> typed;
    std::vector<std::string> terms;  // UTF-8
    AnalysisRun run;
};

// The terms asked for, over the texts in force.
TermsRun askTerms(ModuleContext& ctx) {
    std::vector<NamedText> texts = textsInForce(ctx);
    TermsRun asked;
    // Built before the question is asked, because the check of each term takes its engine options
    // from run.words.
    asked.run = analysisRun(ctx, std::move(texts));
    askUntilAccepted(ctx, {"Words or patterns (* ? /RE/ \"phrase\") to find:", ""}, [&](const Text& typed) {
        asked.typed = splitTerms(typed);
        // A line without terms goes back to the menu, so typed has at least one element on return
        // and the callers may use front().
        if (asked.typed.empty()) throw BackToMenu{};
        // A refused line may have left some terms here; without clearing, the next try would add
        // to them.
        asked.terms.clear();
        for (const Text& term : asked.typed) {
            asked.terms.push_back(encodeUtf8Line(term));
            const std::string error = termError(analysisEngine(), asked.terms.back(), engineOptions(asked.run.words));
            // The first term with an error refuses the whole line, even if the terms before it
            // passed.
            if (!error.empty()) throw TextSetFault{cellsOfUtf8(error)};
        }
    });
    // A term with a digit asks for numbers: "1845" is a hit only if numbers are words.
    asked.run.words.numbers = asked.run.words.numbers || std::any_of(asked.typed.begin(), asked.typed.end(), [](const Text& t) {
                                  // One term with a digit switches numbers on for the whole run,
                                  // the other terms included; a setting that is already on stays
                                  // on.
                                  return t.find_first_of("0123456789") != Text::npos;
                              });
    return asked;
}

void search(ModuleContext& ctx) {
    TermsRun asked = askTerms(ctx);
    // KWIC hits are never stop-listed: the terms were typed to be found.
    asked.run.words.stopWords.clear();
    // The search runs once. The key handler below shares this result and builds a new table from
    // it for each order, so re-sorting never reads the texts again.
    auto result = std::make_shared<KwicResult>(searchTexts(asked.run, asked.terms));
    checkBrokenOff(result->search.report);
    // Only the first term names the file: typing anger and fear offers "anger.kwc", and a term
    // such as * leaves no usable character and falls back to "search".
    ViewerSetup setup{SORT_HELP, nameOfTerm(asked.typed.front(), "search", "kwc"), result->search.report.firstForm};
    sortWithKeys(setup, 3, [result](int key) { return kwicTable(*result, static_cast<KwicOrder>(key)); });
    viewResults(ctx, kwicTable(*result, KwicOrder::Text), setup, skippedTexts(result->search.report));
}

CollocateOptions askCollocateOptions(ModuleContext& ctx) {
    CollocateOptions options;
    const Window window = askWindow(ctx);
    options.left = window.left;
    options.right = window.right;
    // Zero is not accepted. With the offered 3, a word met only twice near the term falls below
    // the minimum.
    options.minTogether = askNumber(ctx, "Minimum co-occurrence:", 1, UINT32_MAX, "3");
    return options;
}

void collocates(ModuleContext& ctx) {
    // Unlike search, this run keeps its stop list.
    TermsRun asked = askTerms(ctx);
    const CollocateOptions options = askCollocateOptions(ctx);
    // A window of 4 and 5 with a minimum of 3 is noted as "4,5, at least 3". It is noted before
    // the run starts, so it stands even if the run does not finish.
    ctx.inForce.window = std::to_string(options.left) + "," + std::to_string(options.right) + ", at least " +
                         std::to_string(options.minTogether);
    auto result = std::make_shared<CollocatesResult>(collocatesOf(asked.run, asked.terms, options));
    checkBrokenOff(result->report);
    ViewerSetup setup{COLLOCATE_HELP, nameOfTerm(asked.typed.front(), "search", "col"), result->report.firstForm};
    // Keys 1 to 5 become CollocateOrder values by a plain cast, so a new order needs its
    // enumerator, its place in COLLOCATE_HELP and a higher key count here.
    sortWithKeys(setup, 5, [result](int key) { return collocatesTable(*result, static_cast<CollocateOrder>(key)); });
    viewResults(ctx, collocatesTable(*result, CollocateOrder::G2), setup, skippedTexts(result->report));
}

constexpr const char* DISPERSION_HELP = "W:write  1:text order  2:most hits first  3:most per 10 000 first";

void dispersion(ModuleContext& ctx) {
    TermsRun asked = askTerms(ctx);
    auto result = std::make_shared<DispersionResult>(dispersionOf(asked.run, asked.terms));
    checkBrokenOff(result->report);
    ViewerSetup setup{DISPERSION_HELP, nameOfTerm(asked.typed.front(), "search", "dsp"), result->report.firstForm};
    // The same cast as in search: DispersionOrder's values have to match the key numbers in
    // DISPERSION_HELP.
    sortWithKeys(setup, 3, [result](int key) { return dispersionTable(*result, static_cast<DispersionOrder>(key)); });
    viewResults(ctx, dispersionTable(*result, DispersionOrder::Text), setup, skippedTexts(result->report));
}

}  // namespace

// The numbers are part of the labels, so an entry put in the middle means renumbering the ones
// after it by hand.
ModuleDefinition searchModule() {
    return {"SEARCH",
            {{"<1> Texts", chooseTexts},
             {"<2> Search", search},
             {"<3> Collocates", collocates},
             {"<4> Dispersion", dispersion},
             {"<5> Letter case: ignored / counts", toggleLetterCase},
             {"<6> Stop list", chooseStopList},
             {"<7> Minimum length", chooseMinimumLength},
             {"<8> Numbers as words on/off", toggleNumbers}},
            true,
            true};
}

}  // namespace kx
