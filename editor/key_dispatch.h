#pragma once
// The key loop of the editing screen.
#include "editor/editor_context.h"

namespace kx {

// Prints the help rows and waits for a key until one names an operation, then
// runs it. Escape saves and ends the program (unless the save cannot go on);
// any other key that names nothing only brings the help rows back. On a long
// file, which is never written, Backspace, Ins and Del only beep.
void runKeyLoop(EditorContext& ed);

}  // namespace kx
