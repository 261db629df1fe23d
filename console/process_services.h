#pragma once
// Leaving the program for another one: transfer (exec) and child commands.
#include "console/text.h"

namespace kx {

// The environment variable that carries the screen into a transferred module.
inline constexpr const char* CARRIED_SCREEN_VARIABLE = "KX_SCREEN";

class ProcessServices {
public:
    virtual ~ProcessServices() = default;
    // Replaces this program with the named module file, handing it the screen
    // as Screen::stateText gives it; returns only by throwing (RunError 53
    // when the module is missing).
    [[noreturn]] virtual void transfer(const Text& moduleName, const Text& screenState, Where where) = 0;
    // Runs the command interpreter, interactively for an empty command, and
    // waits for it. The display has been flushed before; the caller invalidates
    // after. True when the child failed: a non-zero exit status, or a signal
    // other than the keyboard's (SIGINT, SIGQUIT), with which the user broke it off.
    virtual bool runChild(const Text& command, Where where) = 0;
    // DOS's interactive interpreter: as runChild with an empty command, where
    // the EXIT that DOS's screen names may also end the interpreter.
    virtual bool runDosShell(Where where) { return runChild("", where); }
};

}  // namespace kx
