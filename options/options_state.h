#pragma once
// What the options program holds for its whole run, and its screens.
#include <cstdint>
#include <utility>

#include "console/console.h"
#include "console/keys.h"
#include "settings/settings.h"

namespace kx {

// The screens of the options program; each one shows itself and names the next.
enum class OptionsScreen { Options, Colors, Paths, Editor };

struct OptionsState {
    OptionsState(Console& c, Settings loaded) : console(c), settings(std::move(loaded)) {}

    Console& console;
    Settings settings;           // read once at start-up, changed in place
    Text optionKey;              // last key polled by the options menu
    std::int16_t lastKeyCode = 0;  // last key of the options or editor menu; 27 is ESC
    std::int16_t controlCode = 0;  // last key tested against the command codes
};

}  // namespace kx
