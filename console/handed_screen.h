#pragma once
// What a program hands to the suite's own program it transfers to: the screen
// (Screen::stateText) and the terminal's state, as bytes in a sealed memory
// file, named in CARRIED_SCREEN_VARIABLE as "<pid>:<fd>". The process id,
// which the exec keeps, makes any later program that inherits a stale value
// ignore it.
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/text.h"

namespace kx {

// The most keys typed ahead that a handover carries, in bytes (a long paste);
// the rest of a longer one stays behind.
inline constexpr std::size_t HANDED_KEY_BYTES = 1024 * 1024;
// The most bytes a handover may hold: a few KiB for the screen, the terminal's
// modes and a sequence's start, and the keys, each hex-encoded. A receiver
// refuses a larger one unread and starts with a fresh screen.
inline constexpr std::size_t HANDED_SCREEN_LIMIT = 8 * 1024 + 2 * HANDED_KEY_BYTES;

struct HandedScreen {
    Text screen;
    Text terminal;
};

Text handedScreenBytes(const HandedScreen& handed);
// The parts of bytes that handedScreenBytes gave; nothing for any others,
// nor for more than HANDED_SCREEN_LIMIT bytes.
std::optional<HandedScreen> handedScreenFrom(std::string_view bytes);

Text handoverValue(long pid, int fd);
// The descriptor `value` names when it was handed to process `pid`; nothing otherwise.
std::optional<int> handedDescriptor(std::string_view value, long pid);

}  // namespace kx
