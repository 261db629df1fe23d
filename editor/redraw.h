#pragma once
// The redraw every editor operation ends with, and the help rows of the key loop.
#include "editor/editor_context.h"

namespace kx {

// Row 25 blanked, then the 16 text rows from `topLine`, the current line's text
// highlighted. An empty line that is drawn is stored as one blank.
void redrawTextRows(EditorContext& ed);

// Rows 18..21 of key help (or the LONG FILE banner), rows 22..24 blanked.
void printHelpRows(EditorContext& ed);

}  // namespace kx
