#pragma once
// The frame, the menu box and the nine Control-letter commands shared by all hosts.
#include <functional>

#include "console/console.h"
#include "settings/settings.h"

namespace kx {

// Thrown by runCommand after DOS and EDIT: the host re-enters its restart point.
struct Restart {};

// What a host gives the command bar.
struct CommandHost {
    const Settings& settings;
    bool clearsBeforeSearch = false;        // only the main menu program
    std::function<void()> resetPendingEntry;  // called by DOS; may be empty
};

// True for the nine command codes 1, 3, 4, 5, 6, 16, 17, 18, 19.
bool isCommandCode(int code);

void drawFrameAndBar(Console& console, const Settings& settings);
void drawMenuBox(Console& console, const Settings& settings);
void clearWorkArea(Console& console, const Settings& settings);

// Never returns: ends the program, transfers, or throws Restart.
[[noreturn]] void runCommand(Console& console, const CommandHost& host, int code);

// Runs `restartPoint` afresh after every Restart, with a flat stack.
[[noreturn]] void runFromRestartPoint(const std::function<void()>& restartPoint);

}  // namespace kx
