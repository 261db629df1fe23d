/*
 * Moves, replaces and reads lines so that each slot's text and its kept bytes stay together, while
 * `keptLines` remains unallocated until something must be kept.
 */
#include "editor/editor_state.h"

namespace kx {

KeptLine& EditorState::kept(int i) {
    if (keptLines.empty()) keptLines.resize(BUFFER_CAPACITY + 1);
    return keptLines[static_cast<std::size_t>(i)];
}

const KeptLine& EditorState::kept(int i) const {
    static const KeptLine nothing;
    return keptLines.empty() ? nothing : keptLines[static_cast<std::size_t>(i)];
}

void EditorState::dropKept(int i) {
    if (!keptLines.empty()) keptLines[static_cast<std::size_t>(i)] = {};
}

void EditorState::openSlotAfter(int after) {
    ++lineCount;
    // Runs from the end so no line is overwritten before it is copied: with 5 lines and `after` 3,
    // 6 takes 5, 5 takes 4, 4 takes 3.
    for (int i = lineCount; i > after; --i) {
        line(i) = line(i - 1);
        // The check matters: calling this `kept` would allocate every slot.
        if (!keptLines.empty()) kept(i) = kept(i - 1);
    }
}

void EditorState::removeLine(int i) {
    for (; i < lineCount; ++i) {
        line(i) = line(i + 1);
        if (!keptLines.empty()) kept(i) = std::move(kept(i + 1));
    }
    line(lineCount).clear();
    dropKept(lineCount);
    --lineCount;
}

void EditorState::setTypedLine(int i, Text text) {
    line(i) = std::move(text);
    dropKept(i);
}

Text EditorState::fileLine(int i) const { return textForm.utf8 ? utf8LineBytes(line(i), kept(i)) : line(i); }

}  // namespace kx
