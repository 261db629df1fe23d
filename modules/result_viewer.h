#pragma once
// The one result viewer of the modules, on the editing screen's plan: row 1
// says what is shown, rows 2..17 the results with the current row
// highlighted, rows 18..21 the keys. W writes the results to a file.
#include <functional>

#include "analysis/result_table.h"
#include "analysis/word_options.h"
#include "modules/module_context.h"

namespace kx {

struct ViewerState {
    ResultTable table;
    std::size_t current = 0;  // 0-based rows of the table
    std::size_t top = 0;
    Text status;              // shown on row 21 until the next key
};

struct ViewerSetup {
    Text functionHelp;            // row 18: the module's keys besides the common ones
    Text defaultName;             // what W's Enter alone writes to
    TextForm form{LineEnds::Lf, true};  // the first text's, for the text form
    // A module's own keys (sort orders, codings); true when it took the key.
    std::function<bool(ViewerState&, const Text& key)> onKey{};
};

// Number keys 1 to `keys` re-sort the results: key k shows sorted(k) from its top.
void sortWithKeys(ViewerSetup& setup, int keys, std::function<ResultTable(int key)> sorted);

inline constexpr const char* WRITE_HELP = "W:write to a file (.tsv: tab-separated values, .csv: for spreadsheets)";

inline constexpr int VIEW_ROWS = 16;
inline constexpr std::size_t PAGE_ROWS = 15;

// Shows `table` until Escape; `status` is shown until the first key.
void viewResults(ModuleContext& ctx, ResultTable table, const ViewerSetup& setup, Text status = {});

// A row as shown: NFC, then code page 437 cells, cut at 80 with » in column 80.
// The marked span is kept apart so that it stays where it was.
struct ShownRow {
    Text before, marked, after;  // code page 437 cells
};
ShownRow shownRow(const ResultRow& row);

// Draws rows 1..21 of the viewer (tests draw it without keys).
void drawViewer(ModuleContext& ctx, const ViewerState& state, const ViewerSetup& setup);

// "anger.kwc" from a typed term, its letters, digits, '-' and '_' only
// ("in_the_beginning.kwc" from a phrase); `fallback` where nothing is left.
Text nameOfTerm(const Text& term, const Text& fallback, const Text& extension);

// The name of a result file beside the input: its name, the extension replaced.
Text resultName(const Text& inputLabel, const Text& extension);

// resultName for a run over `texts`: of the first text it read (none that
// `report` skipped), never of the settings file a pattern such as * takes in.
Text resultNameOfRun(const std::vector<NamedText>& texts, const RunReport& report, const Text& extension);

}  // namespace kx
