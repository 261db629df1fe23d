#pragma once
// Writing what a module made through the suite's file layer: private
// temporaries, the old file's identity kept, a rescue copy where the write fails.
#include <string>

#include "analysis/result_table.h"
#include "analysis/whole_file.h"
#include "modules/line_entry.h"
#include "modules/module_context.h"

namespace kx {

// True when `name` is free, or the user pressed the confirming key Y to
// replace it; asked on `place`'s rows.
bool confirmReplace(ModuleContext& ctx, const EntryPlace& place, const Text& name);

// W in the viewer: asks for a name (Enter alone: `defaultName`), asks for a
// confirming key before replacing a file, writes TSV for a ".tsv" name, CSV
// for a ".csv" one and the text form otherwise. Returns what happened, for the viewer's status.
Text writeResults(ModuleContext& ctx, const ResultTable& table, const Text& defaultName, TextForm form);

struct WriteOutcome {
    bool written;
    Text status;  // "Written: name", or why not and where the rescue copy went
};

// Writes the bytes `made` makes to `name`; where that fails, to a rescue copy
// beside it or in the state folder.
WriteOutcome writeOrRescue(ModuleContext& ctx, const Text& name, const FileBytes& made);

}  // namespace kx
