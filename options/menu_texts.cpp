/*
 * Draws tables of fixed texts, each in the colours of its role. The last entry's colours stay set,
 * so after a table that ends with a prompt the caller must set the menu colours again.
 */
#include "options/menu_texts.h"

#include "settings/color_roles.h"

namespace kx {

void setRoleColors(Console& console, const Settings& settings, ColorRole role) {
    switch (role) {
        case ColorRole::Menu: return setMenuColors(console, settings);
        case ColorRole::Prompt: return setPromptColors(console, settings);
        case ColorRole::ControlKey: return setControlKeyColors(console, settings);
    }
}

void drawMenuTexts(Console& console, const Settings& settings, std::span<const MenuText> texts) {
    for (const MenuText& item : texts) {
        setRoleColors(console, settings, item.role);
        console.locate(item.row, item.column);
        console.printLine(item.text);
    }
}

}  // namespace kx
