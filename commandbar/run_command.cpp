// The nine commands: transfers, the two child commands and QUIT.
#include <algorithm>

#include "commandbar/command_bar.h"
#include "commandbar/command_table.h"
#include "settings/color_roles.h"

namespace kx {
namespace {

const CommandEntry* findCommand(int code) {
    auto it = std::find_if(COMMAND_TABLE.begin(), COMMAND_TABLE.end(),
                           [code](const CommandEntry& entry) { return entry.code == code; });
    // Points into the constant table, so the entry stays valid; null for a code that is not in it.
    return it == COMMAND_TABLE.end() ? nullptr : &*it;
}

void setWhiteOnBlack(Console& console) { console.setColor(15, 0, 0); }

[[noreturn]] void runDos(Console& console, const CommandHost& host) {
    setWhiteOnBlack(console);
    console.clearScreen();
    console.locate(1, 1);
    console.printLine("Enter EXIT to return to KOVEX");
    // The check is needed because calling an empty std::function throws.
    if (host.resetPendingEntry) host.resetPendingEntry();
    console.runDosShell();
    // The screen was cleared for the shell, so frame and box are drawn again before the restart.
    drawFrameAndBar(console, host.settings);
    drawMenuBox(console, host.settings);
    throw Restart{};
}

[[noreturn]] void runEdit(Console& console, const CommandHost& host) {
    console.runChildCommand(host.settings.editorCommand);
    setMenuColors(console, host.settings);
    throw Restart{};
}

[[noreturn]] void quit(Console& console) {
    setWhiteOnBlack(console);
    console.clearScreen();
    // Leaves by throwing ProgramEnd, which the restart loop does not catch.
    console.endProgram();
}

}  // namespace

bool isCommandCode(int code) { return findCommand(code) != nullptr; }

void runCommand(Console& console, const CommandHost& host, int code) {
    const CommandEntry* entry = findCommand(code);
    if (!entry) raiseError(ILLEGAL_FUNCTION_CALL);
    switch (entry->kind) {
        case CommandKind::Transfer:
            // Must come before the transfer, which hands the current screen on and does not
            // return; that is also why these cases need no break.
            if (code == CODE_SEARCH && host.clearsBeforeSearch) console.clearScreen();
            console.transferToModule(entry->target);
        case CommandKind::Child:
            if (code == CODE_DOS) runDos(console, host);
            runEdit(console, host);
        case CommandKind::End:
            quit(console);
    }
    raiseError(ILLEGAL_FUNCTION_CALL);
}

void runFromRestartPoint(const std::function<void()>& restartPoint) {
    for (;;) {
        try {
            // A normal return starts it again as well; an exception other than Restart passes
            // through and ends the loop.
            restartPoint();
        } catch (const Restart&) {
        }
    }
}

}  // namespace kx
