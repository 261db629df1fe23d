// Search up (Left arrow) and down (Right arrow) for a typed term.
#include "editor/editor_steps.h"

#include <algorithm>

namespace kx {
namespace {

Text askForTerm(EditorContext& ed, const Text& notFoundText) {
    Console& c = ed.console;
    const EditorState& s = ed.state;
    const auto drawPrompt = [&] {
        c.locate(18, 1);
        c.printLine(edtext::SEARCH_PROMPT);
        c.locate(19, 1);
        c.printLine(edtext::SEARCH_END_PROMPT);
        // While the prompt is up, the term and result are still those of the previous search;
        // search() replaces them after the entry returns.
        if (s.searchResult == NOT_FOUND) {
            c.locate(20, 1);
            c.printText(s.searchTerm);
            c.printLine(notFoundText);
        }
    };
    return dialogEntry(ed, drawPrompt).text;
}

// Looks from the line after the current one in `step` direction (-1 or +1).
void search(EditorContext& ed, const Text& notFoundText, int step) {
    EditorState& s = ed.state;
    s.searchTerm = askForTerm(ed, notFoundText);
    s.searchResult = NOT_FOUND;
    for (int i = s.currentLine + step; i >= 1 && i <= s.lineCount; i += step) {
        if (findShownText(s.line(i), s.kept(i).placeholders, s.searchTerm) != 0) {
            s.searchResult = FOUND;
            s.currentLine = i;
            s.topLine = std::max(1, i - (TEXT_ROWS - 1));
            return;
        }
    }
}

}  // namespace

void searchUp(EditorContext& ed) { search(ed, edtext::NOT_FOUND_ABOVE, -1); }

void searchDown(EditorContext& ed) { search(ed, edtext::NOT_FOUND_BELOW, +1); }

}  // namespace kx
