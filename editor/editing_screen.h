#pragma once
// The editing screen: one flat loop of redraw, then one insertion pass or one key.
#include "editor/editor_context.h"

namespace kx {

// Never returns: the program ends on Escape, Ctrl+Break or an error stop. When
// the terminal goes away the buffer is rescued first (saveOnHangUp).
[[noreturn]] void runEditingScreen(EditorContext& ed);

}  // namespace kx
