#pragma once
// The file-name entry after the EDIT MENU choice, and the first line of a new file.
#include "editor/editor_context.h"

namespace kx {

// Reads the name key by key until Enter and sets `fileName`. Every one-character
// key but Backspace and Enter, Escape and Control letters included, joins the
// name, up to MAX_ENTRY_TEXT characters; a key beyond them beeps. A new
// file's name cannot be empty: Enter alone beeps and keeps the entry.
void enterFileName(EditorContext& ed);

// A new file: its first line, the whole typed line, becomes line 1, with
// insertion pending after it.
void takeFirstLine(EditorContext& ed);

}  // namespace kx
