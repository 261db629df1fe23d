#pragma once
// CODE's screen: a text with its codings, coded and uncoded with Ins, Enter
// and Del.
#include "analysis/code_store.h"
#include "analysis/code_tables.h"
#include "modules/numbered_text.h"

namespace kx {

// Ins, Enter and Del over codedTable until Escape; each change saved at once.
void runCodeScreen(ModuleContext& ctx, const NamedText& text, const NumberedLines& lines, CodeStore& store);

}  // namespace kx
