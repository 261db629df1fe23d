#pragma once
// Line insertion: one typed line per pass, stored after the current line.
#include "editor/editor_context.h"

namespace kx {

// One pass: the typed line goes after the current line and becomes the current
// line, with `insertPending` set so that the next pass follows the redraw.
// Escape on an empty entry ends the insertion; so does a buffer of MAX_LINES
// lines, with a beep.
void insertOneLine(EditorContext& ed);

}  // namespace kx
