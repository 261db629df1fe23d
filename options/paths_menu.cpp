/*
 * Runs the screen on which the six prompt/path pairs are listed and picked for retyping. The frame
 * and title are drawn on entry; each pass of the loop then draws the list from the settings, reads
 * a key and acts on it, so a retyped pair shows on the next pass. Changes go straight into the
 * shared state, and leaving through saveAndReturn is what writes them out.
 */
#include "options/paths_menu.h"

#include <string>

#include "commandbar/command_bar.h"
#include "options/menu_texts.h"
#include "options/path_entry.h"
#include "options/save_and_return.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr int FIRST_LIST_ROW = 7;

// Texts are printed in full: a long one wraps by the print rules.
void drawPathList(OptionsState& state) {
    Console& console = state.console;
    console.locate(4, 10);
    setPromptColors(console, state.settings);
    console.printLine(PRESS_CHOICE_TEXT);
    setMenuColors(console, state.settings);
    for (int pair = 1; pair <= 6; ++pair) {
        const SupplementalPath& entry = state.settings.supplementalPaths[static_cast<std::size_t>(pair - 1)];
        // Pairs take every second row, from 7 for pair 1 to 17 for pair 6, which keeps row 19 free
        // for the exit line.
        console.locate(FIRST_LIST_ROW + 2 * (pair - 1), 10);
        console.printText("<" + std::to_string(pair) + "> ");
        console.printText(entry.prompt);
        console.printText(": ");
        console.printText(entry.path);
        console.newLine();
    }
    console.locate(19, 10);
    console.printLine("<ESC> Exit Set Paths");
}

// 1..6 for the pair keys, else 0.
int pairOfKey(const Text& key) {
    // The size test comes first, so an empty key never reaches key[0]; "4" gives '4' - '0' = 4.
    return key.size() == 1 && key[0] >= '1' && key[0] <= '6' ? key[0] - '0' : 0;
}

}  // namespace

OptionsScreen showPathsMenu(OptionsState& state) {
    Console& console = state.console;
    drawFrameAndBar(console, state.settings);
    drawMenuBox(console, state.settings);
    console.locate(1, 19);
    setControlKeyColors(console, state.settings);
    console.printLine("SET PATHS MENU");
    for (;;) {
        drawPathList(state);
        const Text pathKey = pollKey(console);
        // Zero counts as false, so enterPathPair is only called with 1..6.
        if (const int pair = pairOfKey(pathKey)) {
            prepareEntryScreen(state);
            enterPathPair(state, pair);
        } else if (charCode(pathKey) == control::ESCAPE) {
            return saveAndReturn(state);
        } else {
            console.beep();
        }
    }
}

}  // namespace kx
