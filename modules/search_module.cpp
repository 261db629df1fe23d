// SEARCH: keyword in context over the texts in force, in three orders.
#include <algorithm>
#include <memory>

#include "analysis/kwic_hits.h"
#include "analysis/text_set.h"
#include "console/utf8_lines.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "modules/result_viewer.h"

namespace kx {
namespace {

constexpr const char* SORT_HELP = "W:write  1:text order  2:keyword, right context  3:keyword, left context";

void search(ModuleContext& ctx) {
    std::vector<NamedText> texts = textsInForce(ctx);
    const Text typed = enterLine(ctx, MENU_ENTRY, {"Words or patterns to find (* and ?):", ""});
    const std::vector<Text> terms = splitAtBlanks(typed);
    if (terms.empty()) throw BackToMenu{};
    std::vector<std::string> utf8Terms;
    for (const Text& term : terms) utf8Terms.push_back(encodeUtf8Line(term));
    AnalysisRun run = analysisRun(ctx, std::move(texts));
    // A term with a digit asks for numbers: "1845" is a hit only if numbers are words.
    run.words.numbers = std::any_of(terms.begin(), terms.end(),
                                    [](const Text& t) { return t.find_first_of("0123456789") != Text::npos; });
    auto result = std::make_shared<KwicResult>(searchTexts(run, utf8Terms));
    checkBrokenOff(result->search.report);
    ViewerSetup setup{SORT_HELP, nameOfTerm(terms.front(), "search", "kwc"), result->search.report.firstForm};
    setup.onKey = [result](ViewerState& state, const Text& key) {
        if (key != "1" && key != "2" && key != "3") return false;
        state.table = kwicTable(*result, static_cast<KwicOrder>(key[0] - '0'));
        state.current = state.top = 0;
        return true;
    };
    viewResults(ctx, kwicTable(*result, KwicOrder::Text), setup, skippedTexts(result->search.report));
}

}  // namespace

ModuleDefinition searchModule() {
    return {"SEARCH",
            {{"<1> Texts", chooseTexts}, {"<2> Search", search}, {"<5> Letter case: ignored / counts", toggleLetterCase}},
            false,
            true};
}

}  // namespace kx
