// ALPHABETIZE and RANK: the same texts, stop list and minimum length, two lists.
#include "analysis/word_lists.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "modules/result_viewer.h"

namespace kx {
namespace {

using MakeList = WordList (*)(const AnalysisRun&);

void showWordList(ModuleContext& ctx, MakeList make, const char* extension) {
    std::vector<NamedText> texts = textsInForce(ctx);
    const Text defaultName = resultName(texts.front().label, extension);
    WordList list = analysed(ctx, [&] { return make(analysisRun(ctx, std::move(texts))); });
    checkBrokenOff(list.report);
    ViewerSetup setup{WRITE_HELP, defaultName, list.report.firstForm};
    viewResults(ctx, std::move(list.table), setup, skippedTexts(list.report));
}

ModuleDefinition wordListModule(const char* title, const char* listChoice, MakeList make, const char* extension) {
    return {title,
            {{"<1> Texts", chooseTexts},
             {listChoice, [make, extension](ModuleContext& ctx) { showWordList(ctx, make, extension); }},
             {"<3> Stop list", chooseStopList},
             {"<4> Minimum length", chooseMinimumLength},
             {"<5> Numbers as words on/off", toggleNumbers},
             {"<6> Letter case: ignored / counts", toggleLetterCase}},
            true,
            true};
}

}  // namespace

ModuleDefinition alphabetizeModule() { return wordListModule("ALPHABETIZE", "<2> Word index", indexWords, "idx"); }

ModuleDefinition rankModule() { return wordListModule("RANK", "<2> Frequency list", rankWords, "rnk"); }

}  // namespace kx
