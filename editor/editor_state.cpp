#include "editor/editor_state.h"

namespace kx {

void EditorState::openSlotAfter(int after) {
    ++lineCount;
    for (int i = lineCount; i > after; --i) line(i) = line(i - 1);
}

void EditorState::removeLine(int i) {
    for (; i < lineCount; ++i) line(i) = line(i + 1);
    line(lineCount).clear();
    --lineCount;
}

}  // namespace kx
