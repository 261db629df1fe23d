#pragma once
// The handed screen (console/handed_screen.h) across an exec: a sealed memory
// file, which, unlike the environment, no other process can read in /proc and
// which, unlike a pipe, never blocks whatever its size.
#include <optional>

#include "console/handed_screen.h"
#include "host/unique_fd.h"

namespace kx {

// Writes and seals the handed screen, and names it in CARRIED_SCREEN_VARIABLE,
// open across the next exec; the destructor (after a failed exec) closes it
// and unsets the variable. Throws RunError 7 or 67 when it cannot be made.
class ScreenHandover {
public:
    explicit ScreenHandover(const HandedScreen& handed);
    ~ScreenHandover();
    ScreenHandover(const ScreenHandover&) = delete;
    ScreenHandover& operator=(const ScreenHandover&) = delete;

private:
    UniqueFd fd_;
};

// What the program before the exec handed to this very process: read once,
// closed, and the variable unset, whoever it was meant for.
std::optional<HandedScreen> takeHandedScreen();

}  // namespace kx
