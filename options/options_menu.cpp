/*
 * Waits for a key on the options menu and turns it into the next screen, a command or the end of
 * the program. A key other than ESC is first tried as a command code and only then compared with
 * the choices. The functions pass keys through OptionsState: the poll waits only while optionKey
 * is empty, and an ESC code left in lastKeyCode would end it at once.
 */
#include "options/options_menu.h"

#include <array>

#include "commandbar/command_bar.h"
#include "options/menu_texts.h"
#include "options/pc_colors.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr std::array<MenuText, 6> OPTIONS_TEXTS{{
    {1, 17, "SET OPTIONS MENU", ColorRole::ControlKey},
    {7, 10, "<1> Choose Colors", ColorRole::Menu},
    {9, 10, "<2> Set Supplemental Paths", ColorRole::Menu},
    {11, 10, "<3> Choose Editor", ColorRole::Menu},
    {13, 10, "<ESC> Exit Set Options", ColorRole::Menu},
    {4, 10, PRESS_CHOICE_TEXT, ColorRole::Prompt},
}};

void drawOptionsMenu(OptionsState& state) {
    drawFrameAndBar(state.console, state.settings);
    drawMenuBox(state.console, state.settings);
    setMenuColors(state.console, state.settings);
    drawMenuTexts(state.console, state.settings, OPTIONS_TEXTS);
    setMenuColors(state.console, state.settings);
}

void runCommandOf(OptionsState& state) {
    if (!isCommandCode(state.controlCode)) return;
    const int code = state.controlCode;
    // Cleared before the command runs, so the code is copied first and cannot be run a second time
    // from the state.
    state.controlCode = 0;
    const CommandHost host{state.settings, false, [&state] { state.lastKeyCode = 0; }};
    runCommand(state.console, host, code);
}

// Polls until a key comes; ESC stops the poll, command letters run at once.
void pollOptionKey(OptionsState& state) {
    while (state.optionKey.empty()) {
        state.optionKey = state.console.readKeyNoWait();
        if (!state.optionKey.empty()) state.lastKeyCode = static_cast<std::int16_t>(charCode(state.optionKey));
        // Tested even when no key came, so optionKey may still be empty on this return; the caller
        // has to look at lastKeyCode first.
        if (state.lastKeyCode == control::ESCAPE) return;
        if (!state.optionKey.empty()) {
            state.controlCode = static_cast<std::int16_t>(charCode(state.optionKey));
            runCommandOf(state);
        }
    }
}

// The screen is left in the menu background; what prints next is white on black.
[[noreturn]] void exitOptions(OptionsState& state) {
    state.console.clearScreen();
    state.console.setColor(BRIGHT_WHITE, BLACK, BLACK);
    state.console.endProgram();
}

}  // namespace

OptionsScreen showOptionsMenu(OptionsState& state) {
    drawOptionsMenu(state);
    state.optionKey.clear();
    for (;;) {
        pollOptionKey(state);
        if (state.lastKeyCode == control::ESCAPE) {
            state.lastKeyCode = 0;
            exitOptions(state);
        }
        state.lastKeyCode = 0;
        if (state.optionKey == "1") return OptionsScreen::Colors;
        if (state.optionKey == "2") return OptionsScreen::Paths;
        if (state.optionKey == "3") return OptionsScreen::Editor;
        // Drops a key that was no choice, command letters included. Without this the poll would
        // return at once with the same key and the loop would never wait again.
        state.optionKey.clear();
    }
}

}  // namespace kx
