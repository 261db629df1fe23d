/*
 * Runs the menu that sets the editor command, looping until a key either leaves the settings alone
 * or changes the command and hands over to saveAndReturn. A typed command is entered inside the
 * same box, with a callback that can rebuild the screen around the entry. The key code kept in the
 * shared state is reset to zero before a choice is acted on, so the next screen does not find an
 * old ESC there.
 */
#include "options/editor_menu.h"

#include <array>

#include "commandbar/command_bar.h"
#include "options/menu_texts.h"
#include "options/save_and_return.h"
#include "options/settings_text_entry.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr std::array<MenuText, 5> EDITOR_TEXTS{{
    {1, 17, "SET EDITOR MENU", ColorRole::ControlKey},
    {4, 10, PRESS_CHOICE_TEXT, ColorRole::Prompt},
    {7, 10, "<1> Kovex Editor", ColorRole::Menu},
    {9, 10, "<2> Other Editor", ColorRole::Menu},
    {11, 10, "<ESC> Exit Set Editor", ColorRole::Menu},
}};

// The whole typed line is stored, also when empty, less what a file line cannot hold.
void enterEditorCommand(OptionsState& state) {
    Console& console = state.console;
    drawMenuBox(console, state.settings);
    const auto rebuildScreen = [&] {
        drawFrameAndBar(console, state.settings);
        // Only the title is redrawn, since the choices would stand where the command is typed; the
        // title must therefore stay first in EDITOR_TEXTS.
        drawMenuTexts(console, state.settings, std::span(EDITOR_TEXTS).first(1));
        drawMenuBox(console, state.settings);
    };
    state.settings.editorCommand = enterSettingsText(state, rebuildScreen, [&] {
        setPromptColors(console, state.settings);
        console.locate(4, 10);
        console.printLine("Enter Path of Editor");
        setMenuColors(console, state.settings);
        console.locate(6, 10);
    }, true);
}

}  // namespace

OptionsScreen showEditorMenu(OptionsState& state) {
    drawFrameAndBar(state.console, state.settings);
    drawMenuBox(state.console, state.settings);
    for (;;) {
        // Inside the loop, so the texts are drawn again after each ignored key.
        drawMenuTexts(state.console, state.settings, EDITOR_TEXTS);
        setMenuColors(state.console, state.settings);
        const Text editorKey = pollKey(state.console);
        state.lastKeyCode = static_cast<std::int16_t>(charCode(editorKey));
        if (state.lastKeyCode == control::ESCAPE) {
            state.lastKeyCode = 0;
            return OptionsScreen::Options;
        }
        state.lastKeyCode = 0;
        if (editorKey == "1") {
            state.settings.editorCommand = BUILTIN_EDITOR;
            return saveAndReturn(state);
        }
        if (editorKey == "2") {
            enterEditorCommand(state);
            return saveAndReturn(state);
        }
    }
}

}  // namespace kx
