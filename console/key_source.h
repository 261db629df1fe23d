#pragma once
// Where key texts come from: the terminal reader, or a script in tests.
#include <optional>

#include "console/text.h"

namespace kx {

// Thrown from poll when the terminal hangs up or the program is told to end
// (SIGHUP, SIGTERM): the program may save what it holds, then it ends.
struct TerminalLost {
    int signal;
};

class KeySource {
public:
    virtual ~KeySource() = default;
    // The oldest waiting key text (one character, or NUL plus a scan code).
    // Waits up to timeoutMs for one; -1 waits without limit. Nothing when none came.
    virtual std::optional<Text> poll(int timeoutMs) = 0;
    // True once for each Ctrl+Break requested since the last call.
    virtual bool takeBreak() = 0;
    // Drops every key waiting in the type-ahead queue.
    virtual void discardWaiting() = 0;
};

}  // namespace kx
