/*
 * Ends a settings screen: saves, then clears in the menu colours, which must be set before
 * clearScreen.
 */
#include "options/save_and_return.h"

#include "settings/color_roles.h"

namespace kx {

OptionsScreen saveAndReturn(OptionsState& state) {
    saveSettings(state.console, state.settings);
    setMenuColors(state.console, state.settings);
    state.console.clearScreen();
    return OptionsScreen::Options;
}

}  // namespace kx
