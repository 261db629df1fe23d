#pragma once
// Typing the colour values on their charts; each entry ends only with values
// in range (negative ones pass and fail at the next colour change).
#include <cstdint>

#include "options/options_state.h"

namespace kx {

struct ColorPairEntry {
    std::int16_t Settings::*text;
    std::int16_t Settings::*back;
    const char* textPrompt;
    int textStrip;  // blanks cleared before the text prompt
    const char* backPrompt;
    int backStrip;  // blanks cleared before the background prompt
};

inline constexpr ColorPairEntry MENU_PAIR{
    &Settings::menuTextColor, &Settings::menuBackColor,
    "Enter choice for menu text color and return ", 48,
    "Enter choice for menu background color and return ", 52};
inline constexpr ColorPairEntry CONTROL_KEY_PAIR{
    &Settings::controlKeyTextColor, &Settings::controlKeyBackColor,
    "Enter choice for control key text color and return ", 53,
    "Enter choice for control key background color and return ", 60};
inline constexpr ColorPairEntry PROMPT_PAIR{
    &Settings::promptTextColor, &Settings::promptBackColor,
    "Enter choice for prompt text color and return ", 48,
    "Enter choice for prompt background color and return ", 54};

void enterColorPair(OptionsState& state, const ColorPairEntry& pair);
void enterBorderColor(OptionsState& state);

}  // namespace kx
