#pragma once
// Search up (Left arrow) and down (Right arrow) for a typed term.
#include "editor/editor_context.h"

namespace kx {

// The nearest line above (below) the current one that holds the term among its
// shown characters (never in a placeholder cell of a UTF-8 text) becomes the
// current line, shown on the last text row. A miss changes nothing on screen and
// is reported by the next search dialogue.
void searchUp(EditorContext& ed);
void searchDown(EditorContext& ed);

}  // namespace kx
