#pragma once
// The movement keys of the editing screen, as changes of `currentLine` and `topLine`.
#include "editor/editor_state.h"

namespace kx {

// Down and Up return true when they ran into an end of the buffer (the editor beeps).
bool moveDown(EditorState& s);
bool moveUp(EditorState& s);
void moveToTop(EditorState& s);
void moveToEnd(EditorState& s);
void pageUp(EditorState& s);
void pageDown(EditorState& s);

}  // namespace kx
