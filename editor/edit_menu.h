#pragma once
// The EDIT MENU: the editor's restart point, with the command bar active.
#include "commandbar/command_bar.h"
#include "editor/editor_context.h"

namespace kx {

// Draws the EDIT MENU afresh and polls until `menuChoice` is "1" or "2".
// A command key goes to the command bar, which does not come back here.
void runEditMenu(EditorContext& ed, const CommandHost& host);

}  // namespace kx
