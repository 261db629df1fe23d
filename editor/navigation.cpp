/*
 * Works out the current and top line for each movement key and draws nothing. Single steps scroll
 * by one line when the current line leaves the 16 rows; page steps move both numbers by 15.
 */
#include "editor/navigation.h"

#include <algorithm>

namespace kx {

bool moveDown(EditorState& s) {
    bool hitEnd = false;
    if (++s.currentLine > s.lineCount) {
        hitEnd = true;
        s.currentLine = s.lineCount;
    }
    if (s.currentLine > s.topLine + TEXT_ROWS - 1) ++s.topLine;
    return hitEnd;
}

bool moveUp(EditorState& s) {
    bool hitTop = false;
    if (--s.currentLine < 1) {
        hitTop = true;
        s.currentLine = 1;
    }
    if (s.currentLine < s.topLine) --s.topLine;
    return hitTop;
}

void moveToTop(EditorState& s) {
    s.currentLine = 1;
    s.topLine = 1;
}

void moveToEnd(EditorState& s) {
    s.currentLine = s.lineCount;
    // Of 40 lines, 25 to 40 fill the rows; with fewer than 16 the top stays at 1.
    s.topLine = std::max(1, s.lineCount - (TEXT_ROWS - 1));
}

void pageUp(EditorState& s) {
    s.currentLine = std::max(1, s.currentLine - PAGE_STEP);
    s.topLine = std::max(1, s.topLine - PAGE_STEP);
}

void pageDown(EditorState& s) {
    s.currentLine = std::min(s.currentLine + PAGE_STEP, s.lineCount);
    s.topLine = std::max(1, std::min(s.topLine + PAGE_STEP, s.lineCount - (TEXT_ROWS - 1)));
}

}  // namespace kx
