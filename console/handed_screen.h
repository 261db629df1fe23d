#pragma once
// What a program hands to the suite's own program it transfers to: the screen
// (Screen::stateText) and the terminal's state, as bytes in a sealed memory
// file, named in CARRIED_SCREEN_VARIABLE as "<pid>:<fd>". The process id,
// which the exec keeps, makes any later program that inherits a stale value
// ignore it.
#include <optional>
#include <string_view>

#include "console/text.h"

namespace kx {

struct HandedScreen {
    Text screen;
    Text terminal;
};

Text handedScreenBytes(const HandedScreen& handed);
// The parts of bytes that handedScreenBytes gave; nothing for any others.
std::optional<HandedScreen> handedScreenFrom(std::string_view bytes);

Text handoverValue(long pid, int fd);
// The descriptor `value` names when it was handed to process `pid`; nothing otherwise.
std::optional<int> handedDescriptor(std::string_view value, long pid);

}  // namespace kx
