// ALPHABETIZE and RANK: the same texts, stop list and minimum length, two lists.
#include <memory>

#include "analysis/keyness.h"
#include "analysis/word_lists.h"
#include "analysis/word_sequences.h"
#include "modules/line_entry.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "modules/result_viewer.h"

namespace kx {
namespace {

using MakeList = WordList (*)(const AnalysisRun&);

// The word index and the frequency list both come through here; they differ only in the function
// that makes the list and in the file extension.
void showWordList(ModuleContext& ctx, MakeList make, const char* extension) {
    const std::vector<NamedText> texts = textsInForce(ctx);
    // The texts are passed without a move, because resultNameOfRun needs them again after the run.
    WordList list = make(analysisRun(ctx, texts));
    checkBrokenOff(list.report);
    ViewerSetup setup{WRITE_HELP, resultNameOfRun(texts, list.report, extension), list.report.firstForm};
    // Only the table is moved out of the list; its report stays whole and is still read in this
    // same call.
    viewResults(ctx, std::move(list.table), setup, skippedTexts(list.report));
}

constexpr const char* KEYNESS_HELP = "W:write  1:by G2, most key first  2:by log ratio";

// RANK <7>: the reference texts, then the words of the texts in force against them.
void showKeyness(ModuleContext& ctx) {
    std::vector<NamedText> texts = textsInForce(ctx);
    std::vector<NamedText> references = askReferenceTexts(ctx);
    // The texts in force go first and the references second; swapping them would turn the
    // comparison round. Both runs are built from the same ctx, and only the references, not needed
    // again, are moved.
    auto result = std::make_shared<KeynessResult>(keyness(analysisRun(ctx, texts), analysisRun(ctx, std::move(references))));
    checkBrokenOff(result->report);
    ViewerSetup setup{KEYNESS_HELP, resultNameOfRun(texts, result->report, "key"), result->report.firstForm};
    // The key is cast to KeynessOrder, whose values must therefore match KEYNESS_HELP.
    sortWithKeys(setup, 2, [result](int key) { return keynessTable(*result, static_cast<KeynessOrder>(key)); });
    viewResults(ctx, keynessTable(*result, KeynessOrder::G2), setup, skippedTexts(result->report));
}

// RANK <8>: n and the least count, then the sequences of the texts in force.
void showSequences(ModuleContext& ctx) {
    std::vector<NamedText> texts = textsInForce(ctx);
    SequenceOptions options;
    // The limits come from the constants but the prompt spells out "2 to 6", so both have to
    // change together.
    options.n = askNumber(ctx, "Words in a sequence, 2 to 6:", SHORTEST_SEQUENCE, LONGEST_SEQUENCE, "2");
    options.minCount = askNumber(ctx, "Minimum count:", 1, UINT32_MAX, "2");
    // Two answers of 2 are noted as "2 words, at least 2".
    ctx.inForce.sequences = std::to_string(options.n) + " words, at least " + std::to_string(options.minCount);
    WordList list = sequenceList(analysisRun(ctx, texts), options);
    checkBrokenOff(list.report);
    ViewerSetup setup{WRITE_HELP, resultNameOfRun(texts, list.report, "ngr"), list.report.firstForm};
    viewResults(ctx, std::move(list.table), setup, skippedTexts(list.report));
}

// The lambda outlives this call, so it captures by value. It copies only the pointer in extension,
// whose characters must last as long as the menu; the callers pass literals.
std::vector<ModuleChoice> wordListChoices(const char* listChoice, MakeList make, const char* extension) {
    return {{"<1> Texts", chooseTexts},
            {listChoice, [make, extension](ModuleContext& ctx) { showWordList(ctx, make, extension); }},
            {"<3> Stop list", chooseStopList},
            {"<4> Minimum length", chooseMinimumLength},
            {"<5> Numbers as words on/off", toggleNumbers},
            {"<6> Letter case: ignored / counts", toggleLetterCase}};
}

}  // namespace

ModuleDefinition alphabetizeModule() {
    return {"ALPHABETIZE", wordListChoices("<2> Word index", indexWords, "idx"), true, true};
}

ModuleDefinition rankModule() {
    // The shared choices end at <6>, so the two added here go on from <7>; a new shared choice
    // would shift them.
    std::vector<ModuleChoice> choices = wordListChoices("<2> Frequency list", rankWords, "rnk");
    choices.push_back({"<7> Keyness", showKeyness});
    choices.push_back({"<8> Word sequences", showSequences});
    return {"RANK", std::move(choices), true, true};
}

}  // namespace kx
