#include "editor/key_dispatch.h"

#include <array>

#include "console/key_polling.h"
#include "editor/editor_keys.h"
#include "editor/insertion.h"
#include "editor/line_edits.h"
#include "editor/navigation.h"
#include "editor/redraw.h"
#include "editor/save_and_quit.h"
#include "editor/search.h"

namespace kx {
namespace {

using Operation = void (*)(EditorContext&);

struct ExtendedKeyAction {
    char scanCode;
    Operation operation;
};

void beepIf(EditorContext& ed, bool hitEdge) {
    if (hitEdge) ed.console.beep();
}

// Backspace, Ins and Del: the keys that change the text.
bool changesText(const Text& key) {
    return edkey::codeOf(key) == edkey::BACKSPACE || key == edkey::INS || key == edkey::DEL;
}

const std::array<ExtendedKeyAction, 10> EXTENDED_KEY_ACTIONS{{
    {'P', [](EditorContext& ed) { beepIf(ed, moveDown(ed.state)); }},
    {'H', [](EditorContext& ed) { beepIf(ed, moveUp(ed.state)); }},
    {'K', searchUp},
    {'M', searchDown},
    {'R', insertOneLine},
    {'S', deleteLine},
    {'G', [](EditorContext& ed) { moveToTop(ed.state); }},
    {'O', [](EditorContext& ed) { moveToEnd(ed.state); }},
    {'I', [](EditorContext& ed) { pageUp(ed.state); }},
    {'Q', [](EditorContext& ed) { pageDown(ed.state); }},
}};

// Runs the operation `key` names; false when it names none.
bool dispatch(EditorContext& ed, const Text& key) {
    // A long file is never written: an edit of it would be shown and then lost.
    if (ed.state.longFile == 1 && changesText(key)) {
        ed.console.beep();
        return true;
    }
    const int code = edkey::codeOf(key);
    if (code == edkey::BACKSPACE) {
        replaceLine(ed);
        return true;
    }
    if (code == edkey::ESCAPE) {
        saveAndQuit(ed);
        return true;
    }
    if (!edkey::isExtended(key)) return false;
    for (const auto& action : EXTENDED_KEY_ACTIONS) {
        if (key[1] == action.scanCode) {
            action.operation(ed);
            return true;
        }
    }
    return false;
}

}  // namespace

void runKeyLoop(EditorContext& ed) {
    do printHelpRows(ed);
    while (!dispatch(ed, pollKey(ed.console)));
}

}  // namespace kx
