/*
 * Asks for the prompt and the path of one supplemental pair and puts both into the shared
 * settings. Both are typed on the same row, so the second question has to cover what the first one
 * left there. An empty answer is stored as NONE_TEXT.
 */
#include "options/path_entry.h"

#include <array>

#include "commandbar/command_bar.h"
#include "options/settings_text_entry.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr int ENTRY_ROW = 4;

struct PairTexts {
    const char* prompt;
    const char* path;
};

// The blanks after each path text overprint the end of the longer prompt text, which fills columns
// 10 to 24.
constexpr std::array<PairTexts, 6> PAIR_TEXTS{{
    {"Enter prompt 1 ", "Enter path 1    "},
    {"Enter prompt 2 ", "Enter path 2    "},
    {"Enter prompt 3 ", "Enter path 3    "},
    {"Enter prompt 4 ", "Enter path 4    "},
    {"Enter prompt 5 ", "Enter path 5   "},
    {"Enter prompt 6 ", "Enter path 6   "},
}};

Text noneIfEmpty(Text typed) { return typed.empty() ? Text(NONE_TEXT) : typed; }

}  // namespace

// Draws the title and the box but not the frame, and leaves the prompt colours set.
void prepareEntryScreen(OptionsState& state) {
    Console& console = state.console;
    console.locate(1, 19);
    setControlKeyColors(console, state.settings);
    console.printLine("PROMPTS MENU" + Text(2, static_cast<char>(205)));
    setMenuColors(console, state.settings);
    drawMenuBox(console, state.settings);
    setPromptColors(console, state.settings);
}

void enterPathPair(OptionsState& state, int pair) {
    Console& console = state.console;
    // The pair must be 1 to 6, as it is not checked: pair 6 uses element 5 of both arrays.
    const PairTexts& texts = PAIR_TEXTS[static_cast<std::size_t>(pair - 1)];
    SupplementalPath& target = state.settings.supplementalPaths[static_cast<std::size_t>(pair - 1)];

    // The frame goes first, because the title is written over its top row.
    const auto rebuildScreen = [&] {
        drawFrameAndBar(console, state.settings);
        prepareEntryScreen(state);
    };
    target.prompt = noneIfEmpty(enterSettingsText(state, rebuildScreen, [&] {
        console.locate(ENTRY_ROW, 10);
        setPromptColors(console, state.settings);
        console.printText(texts.prompt);
        setMenuColors(console, state.settings);
    }, false));

    target.path = noneIfEmpty(enterSettingsText(state, rebuildScreen, [&] {
        console.locate(ENTRY_ROW, 10);
        setPromptColors(console, state.settings);
        console.printText(texts.path);
        setMenuColors(console, state.settings);
        // Blanks columns 24 to 43, where the prompt was typed, then returns to column 24 because
        // printLine has moved the cursor on.
        console.locate(ENTRY_ROW, 24);
        console.printLine(Text(20, ' '));
        console.locate(ENTRY_ROW, 24);
    }, false));
}

}  // namespace kx
