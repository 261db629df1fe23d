#pragma once
// The terminal's state carried across the exec to the suite's own options
// program, which keeps raw mode: the shell's modes, to restore at its end, and
// the keys read ahead but not yet taken, which it takes first.
#include <termios.h>

#include <deque>
#include <optional>
#include <string>

#include "console/text.h"

namespace kx {

struct CarriedTerminal {
    termios shell{};
    std::deque<Text> keys;
    std::string pending;  // the start of a key sequence whose rest is still to come
};

// The keys only as far as HANDED_KEY_BYTES (console/handed_screen.h) holds them.
Text carryTerminal(const CarriedTerminal& terminal);
std::optional<CarriedTerminal> carriedTerminalFrom(const Text& text);

}  // namespace kx
