#pragma once
// CODE's screen: a text with its codings, coded and uncoded with Ins, Enter
// Del and M.
#include "analysis/code_store.h"
#include "analysis/code_tables.h"
#include "modules/numbered_text.h"

namespace kx {

// A typed memo as kept: UTF-8, without blanks at its ends; blanks alone clear it.
std::string memoForm(const Text& typed);

// Ins, Enter, Del and M over codedTable until Escape; each change saved at
// once. A code file that is no longer one goes back to the menu.
void runCodeScreen(ModuleContext& ctx, const NamedText& text, const NumberedLines& lines, CodeStore& store);

}  // namespace kx
