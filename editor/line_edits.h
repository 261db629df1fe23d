#pragma once
// Del and Backspace on the editing screen: delete or replace the current line.
#include "editor/editor_context.h"

namespace kx {

// Removes the current line; on an empty buffer it only beeps.
void deleteLine(EditorContext& ed);

// Replaces the current line's text with the whole typed line of a line entry.
void replaceLine(EditorContext& ed);

}  // namespace kx
