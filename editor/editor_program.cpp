/*
 * Runs the editor from menu through file entry to the editing screen, as one body under
 * runFromRestartPoint; `state` lives outside that body, so its values outlast a pass.
 */
#include "editor/editor_program.h"

#include "commandbar/command_bar.h"
#include "editor/editor_steps.h"
#include "settings/color_roles.h"

namespace kx {

void runEditorProgram(Console& console) {
    console.initConsole();
    const Settings settings = loadSettings(console);
    setMenuColors(console, settings);
    EditorState state;
    EditorContext ed{console, settings, state};
    const CommandHost host{settings, false, [&state] {
                               state.nameEntry.clear();
                               state.nameKeyCode = 0;
                           }};
    runFromRestartPoint([&] {
        runEditMenu(ed, host);
        // An existing file's name is asked for once; only a new file's can be refused and typed
        // again.
        do enterFileName(ed);
        while (state.menuChoice == NEW_FILE && !newNameAccepted(ed));
        if (state.menuChoice == NEW_FILE) {
            // Stamped before the first line is typed, so a write during that entry already counts
            // as a change.
            state.diskStamp = stampOnDisk(console, state.fileName);
            state.textForm = console.newTextForm();
            takeFirstLine(ed);
        } else {
            loadFile(ed);
        }
        noticeNewerRescue(ed);
        runEditingScreen(ed);
    });
}

}  // namespace kx
