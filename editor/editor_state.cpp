/*
 * Shifts and replaces lines together with their kept records, so both buffers stay matched slot by
 * slot.
 */
#include "editor/editor_state.h"

namespace kx {

void EditorState::openSlotAfter(int after) {
    ++lineCount;
    // Copies from the bottom up, so no line is overwritten before it has moved: with 3 lines and
    // `after` 1, slot 4 takes 3, 3 takes 2, 2 takes 1.
    for (int i = lineCount; i > after; --i) {
        line(i) = line(i - 1);
        kept(i) = kept(i - 1);
    }
}

void EditorState::removeLine(int i) {
    for (; i < lineCount; ++i) {
        line(i) = line(i + 1);
        kept(i) = std::move(kept(i + 1));
    }
    line(lineCount).clear();
    kept(lineCount) = {};
    --lineCount;
}

void EditorState::setTypedLine(int i, Text text) {
    line(i) = std::move(text);
    kept(i) = {};
}

Text EditorState::fileLine(int i) const { return textForm.utf8 ? utf8LineBytes(line(i), kept(i)) : line(i); }

}  // namespace kx
