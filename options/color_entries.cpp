#include "options/color_entries.h"

#include "options/color_charts.h"
#include "options/pc_colors.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

constexpr int MAX_TEXT_COLOR = 15;
constexpr int MAX_BACK_COLOR = 7;
constexpr int ENTRY_ROW = 3;
constexpr int BORDER_ROW = 4;

// Black on light grey: blanks the strip, then reads the number over it.
std::int16_t readOnStrip(Console& console, const Settings& settings, int strip, const char* prompt) {
    console.locate(ENTRY_ROW, 1);
    console.setColor(BLACK, LIGHT_GREY, settings.borderColor);
    console.printLine(Text(static_cast<std::size_t>(strip), ' '));
    console.locate(ENTRY_ROW, 1);
    return console.inputNumber(prompt, false);
}

}  // namespace

void enterColorPair(OptionsState& state, const ColorPairEntry& pair) {
    Console& console = state.console;
    Settings& settings = state.settings;
    drawColorChart(console, settings);
    std::int16_t& text = settings.*pair.text;
    std::int16_t& back = settings.*pair.back;
    for (;;) {
        text = readOnStrip(console, settings, pair.textStrip, pair.textPrompt);
        if (text <= MAX_TEXT_COLOR) break;
        console.beep();
    }
    for (;;) {
        back = readOnStrip(console, settings, pair.backStrip, pair.backPrompt);
        if (text == BLACK && back == BLACK) text = LIGHT_GREY;  // never black on black
        if (back <= MAX_BACK_COLOR) break;
        console.beep();
    }
    setMenuColors(console, settings);
}

void enterBorderColor(OptionsState& state) {
    Console& console = state.console;
    Settings& settings = state.settings;
    console.clearScreen();
    drawBorderChart(console, settings);
    for (;;) {
        console.locate(BORDER_ROW, 1);
        setPromptColors(console, settings);
        console.printLine(Text(35, ' '));
        console.locate(BORDER_ROW, 1);
        console.printText("Enter choice for border color ");
        // A refused value never reaches the border: 8..15 would show, 16 and up would stop the retry.
        const std::int16_t border = console.inputNumber("", false);
        if (border <= MAX_BACK_COLOR) {
            settings.borderColor = border;
            break;
        }
        console.beep();
    }
    setMenuColors(console, settings);  // the border takes the new colour here
}

}  // namespace kx
