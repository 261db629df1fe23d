#pragma once
// The settings record shared by every program, and its file "Kx.Set".
#include <array>
#include <cstdint>

#include "console/console.h"

namespace kx {

struct SupplementalPath {
    Text prompt;
    Text path;
    friend bool operator==(const SupplementalPath&, const SupplementalPath&) = default;
};

struct Settings {
    std::int16_t menuTextColor = 0;
    std::int16_t menuBackColor = 0;
    std::int16_t promptTextColor = 0;
    std::int16_t promptBackColor = 0;
    std::int16_t controlKeyTextColor = 0;
    std::int16_t controlKeyBackColor = 0;
    std::int16_t borderColor = 0;
    std::array<SupplementalPath, 6> supplementalPaths{};
    Text editorCommand;
    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr const char* SETTINGS_READ_NAME = "Kx.Set";
inline constexpr const char* SETTINGS_WRITE_NAME = "kx.set";

// Reads the twenty fields from "Kx.Set" as file number 1; one that another
// user could have planted (a world-writable folder) is refused with 75.
Settings loadSettings(Console& console);
// Writes all twenty fields as file number 1 over the file loadSettings reads,
// or to a new "kx.set" when there is none.
void saveSettings(Console& console, const Settings& settings);

// The written form of a text field: the text itself, or the text in double
// quotes when it holds a comma, a CR or an LF, or starts with a blank, and has
// no double quote.
Text settingsTextForm(const Text& text);

// True when `text`, written in its settings form, reads back unchanged: at
// most 255 characters, no Ctrl+Z, no double quote at its start, and none at
// all in a text that needs quotes.
bool settingsCanHold(const Text& text);

}  // namespace kx
