#pragma once
// What a program hands to the suite's own options program at a transfer, in
// CARRIED_SCREEN_VARIABLE: the screen (Screen::stateText) and the terminal's
// state. It names the process id, which the exec keeps, so that any later
// program that inherits a stale value ignores it.
#include <optional>
#include <string_view>

#include "console/text.h"

namespace kx {

struct HandedScreen {
    Text screen;
    Text terminal;
};

Text handedScreenValue(long pid, const HandedScreen& handed);
// The parts of `value` when it was handed to process `pid`; nothing otherwise.
std::optional<HandedScreen> handedScreenFor(std::string_view value, long pid);

}  // namespace kx
