#include "editor/editing_screen.h"

#include "console/key_source.h"
#include "editor/insertion.h"
#include "editor/key_dispatch.h"
#include "editor/redraw.h"
#include "editor/save.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

[[noreturn]] void editLoop(EditorContext& ed) {
    EditorState& s = ed.state;
    for (;;) {
        redrawTextRows(ed);
        if (s.insertPending == INSERT_PENDING) {
            // Cleared before the insertion, so one request gives one pass.
            s.insertPending.clear();
            insertOneLine(ed);
        } else {
            runKeyLoop(ed);
        }
    }
}

}  // namespace

void runEditingScreen(EditorContext& ed) {
    setMenuColors(ed.console, ed.settings);
    ed.console.clearScreen();
    ed.state.currentLine = 1;
    ed.state.topLine = 1;
    try {
        editLoop(ed);
    } catch (const TerminalLost&) {
        saveOnHangUp(ed);
        // Rethrown after the rescue, so the caller still learns of the loss and this function does
        // not return.
        throw;
    }
}

}  // namespace kx
