#pragma once
// What the option screens share: fixed texts drawn from tables, and the key poll.
#include <span>

#include "console/console.h"
#include "console/key_polling.h"
#include "settings/settings.h"

namespace kx {

inline constexpr const char* PRESS_CHOICE_TEXT = " Press choice number ";

enum class ColorRole { Menu, Prompt, ControlKey };

struct MenuText {
    int row;
    int column;
    const char* text;
    ColorRole role;
};

void setRoleColors(Console& console, const Settings& settings, ColorRole role);

// Each text in table order: its colours, its place, the text and a line end.
void drawMenuTexts(Console& console, const Settings& settings, std::span<const MenuText> texts);

}  // namespace kx
