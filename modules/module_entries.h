#pragma once
// The entries every module shares: the text set, the stop list, the minimum
// word length; and a run of an analysis with its progress on row 1.
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/word_options.h"
#include "modules/line_entry.h"
#include "modules/module_context.h"

namespace kx {

// Asks until `accept` takes the typed line; a TextSetFault it throws is
// shown with the entry again.
void askUntilAccepted(ModuleContext& ctx, EntryRequest request, const std::function<void(const Text&)>& accept);

// <Texts>: asks for the text set until it names texts; sets it in force.
void chooseTexts(ModuleContext& ctx);
// The text set asked for every time, the one in force offered for Enter alone.
std::vector<NamedText> askTexts(ModuleContext& ctx);
// Collocates' window, "left,right" (Enter alone: 5,5), each 0 to 100.
struct Window {
    std::size_t left = 5, right = 5;
};
inline constexpr std::size_t LONGEST_WINDOW = 100;
Window askWindow(ModuleContext& ctx);
// Keyness' reference texts, asked for as the text set is; kept in force apart.
std::vector<NamedText> askReferenceTexts(ModuleContext& ctx);
// The texts in force, asked for first when none are.
std::vector<NamedText> textsInForce(ModuleContext& ctx);
// One text, asked for with `prompt`; it becomes the text set in force.
NamedText askOneText(ModuleContext& ctx, const Text& prompt);

// <Stop list> and <Minimum length>.
void chooseStopList(ModuleContext& ctx);
void chooseMinimumLength(ModuleContext& ctx);
// A whole number from `low` to `high`, asked until one is typed; Enter
// alone gives `given`.
std::uint64_t askNumber(ModuleContext& ctx, const Text& prompt, std::uint64_t low, std::uint64_t high,
                        const Text& given);
// <Numbers>: whether numbers count as words; each choice turns it over.
void toggleNumbers(ModuleContext& ctx);
// <Letter case>: ignored or counts; each choice turns it over.
void toggleLetterCase(ModuleContext& ctx);

// Row 1 during a long run: `text` and how to break it off. Printing is where
// a Ctrl+Break is taken (ProgramEnd).
void showProgress(ModuleContext& ctx, const Text& text);

// The run over `texts` with the words in force, its progress shown on row 1
// when it lasts over 0.2 s; Ctrl+Break breaks it off. `analyse` is called
// with the run; a run broken off goes back to the menu.
AnalysisRun analysisRun(ModuleContext& ctx, std::vector<NamedText> texts);
// Throws BackToMenu when the report says the run was broken off.
void checkBrokenOff(const RunReport& report);

// "Skipped: a.bin (binary), b.txt (refused)" for the viewer's status, or empty.
Text skippedTexts(const RunReport& report);

}  // namespace kx
