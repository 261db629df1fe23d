/*
 * Asks for a line of text until settingsCanHold accepts it, with the drawing left to two callbacks
 * so that one loop can serve several screens. A refusal runs rebuildScreen, then printMessage;
 * showEntry comes last, at the top of the next pass, because it places the cursor for the typing.
 */
#include "options/settings_text_entry.h"

#include <array>

#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr int MESSAGE_ROW = 11;  // below the longest entry of either menu
constexpr int MESSAGE_COLUMN = 10;

constexpr std::array<const char*, 3> CANNOT_HOLD{{
    "Kx.Set cannot hold a text that starts",
    "with \", or holds \" and a comma or a",
    "leading blank. Please type it again.",
}};

// The message in prompt colours, or (`shown` false) as many blanks in menu colours.
void printMessage(OptionsState& state, bool shown) {
    Console& console = state.console;
    if (shown)
        setPromptColors(console, state.settings);
    else
        setMenuColors(console, state.settings);
    for (std::size_t i = 0; i < CANNOT_HOLD.size(); ++i) {
        const Text line = CANNOT_HOLD[i];
        console.locate(MESSAGE_ROW + static_cast<int>(i), MESSAGE_COLUMN);
        // The blanks are exactly as long as the line they cover, so nothing beside the message is
        // wiped.
        console.printText(shown ? line : Text(line.size(), ' '));
    }
    setMenuColors(console, state.settings);
}

}  // namespace

Text enterSettingsText(OptionsState& state, const std::function<void()>& rebuildScreen,
                       const std::function<void()>& showEntry, bool questionMark) {
    bool refused = false;
    for (;;) {
        showEntry();
        Text typed = state.console.inputStoredText("", questionMark);
        if (settingsCanHold(typed)) {
            // A text accepted at the first try leaves the message rows untouched, since nothing
            // was printed there.
            if (refused) printMessage(state, false);
            return typed;
        }
        refused = true;
        state.console.beep();
        rebuildScreen();
        printMessage(state, true);
    }
}

}  // namespace kx
