/*
 * Shows the colours menu, reads one key and carries out the choice. New colours are changed in the
 * shared settings and saved only when the menu is left, so several can be tried in one visit. The
 * caller has to show the returned screen.
 */
#include "options/colors_menu.h"

#include <array>

#include "commandbar/command_bar.h"
#include "options/color_entries.h"
#include "options/menu_texts.h"
#include "options/save_and_return.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr std::array<MenuText, 7> COLORS_TEXTS{{
    {1, 18, "SET COLORS MENU", ColorRole::ControlKey},
    {7, 10, "<1> Choose Menu Colors", ColorRole::Menu},
    {9, 10, "<2> Choose Control Key Colors", ColorRole::Menu},
    {11, 10, "<3> Choose Prompt Colors", ColorRole::Menu},
    {13, 10, "<4> Choose Border Color", ColorRole::Menu},
    {15, 10, "<ESC> Exit Set Colors", ColorRole::Menu},
    {4, 10, PRESS_CHOICE_TEXT, ColorRole::Prompt},
}};

void drawColorsMenu(OptionsState& state) {
    drawFrameAndBar(state.console, state.settings);
    drawMenuBox(state.console, state.settings);
    drawMenuTexts(state.console, state.settings, COLORS_TEXTS);
    setMenuColors(state.console, state.settings);
    state.console.locate(17, 23);
}

}  // namespace

OptionsScreen showColorsMenu(OptionsState& state) {
    drawColorsMenu(state);
    const Text colourKey = pollKey(state.console);
    if (colourKey == "1") enterColorPair(state, MENU_PAIR);
    else if (colourKey == "2") enterColorPair(state, CONTROL_KEY_PAIR);
    else if (colourKey == "3") enterColorPair(state, PROMPT_PAIR);
    else if (colourKey == "4") enterBorderColor(state);
    else return saveAndReturn(state);
    // The chart has covered the menu; naming this screen again gets it redrawn, now in the new
    // colours.
    return OptionsScreen::Colors;
}

}  // namespace kx
