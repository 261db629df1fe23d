/*
 * Loads the settings once, then moves from screen to screen, each naming the next. The state is
 * created outside the restart point, so changed settings survive a restart, while the loop inside
 * begins again at the options menu.
 */
#include "options/options_program.h"

#include "commandbar/command_bar.h"
#include "options/colors_menu.h"
#include "options/editor_menu.h"
#include "options/options_menu.h"
#include "options/paths_menu.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

OptionsScreen showScreen(OptionsState& state, OptionsScreen screen) {
    switch (screen) {
        case OptionsScreen::Options: return showOptionsMenu(state);
        case OptionsScreen::Colors: return showColorsMenu(state);
        case OptionsScreen::Paths: return showPathsMenu(state);
        case OptionsScreen::Editor: return showEditorMenu(state);
    }
    // Only a value outside the enum gets here, and it leads back to the options menu.
    return OptionsScreen::Options;
}

// Every way round the menus comes back to this loop: the stack stays flat.
[[noreturn]] void showScreensFromOptionsMenu(OptionsState& state) {
    for (OptionsScreen next = OptionsScreen::Options;;) next = showScreen(state, next);
}

}  // namespace

void runOptionsProgram(Console& console) {
    console.initConsole();
    OptionsState state{console, loadSettings(console)};
    setMenuColors(console, state.settings);
    runFromRestartPoint([&state] { showScreensFromOptionsMenu(state); });
}

}  // namespace kx
