#pragma once
// Signals while a program runs on the terminal. Handlers only set flags and
// write to a self-pipe that the key reader waits on, which stops, continues
// and repaints in order however fast the signals come; fatal signals restore
// the terminal and take their default action.
#include <csignal>

#include "host/unique_fd.h"

namespace kx {

struct SignalEvents {
    bool resized = false;        // SIGWINCH
    bool resumed = false;        // SIGCONT
    bool stopRequested = false;  // SIGTSTP, not undone by a SIGCONT after it
    int lost = 0;                // SIGHUP or SIGTERM; stays set
};

class TerminalSignals {
public:
    // Installs the handlers and the terminate handler; one instance at a time.
    TerminalSignals();
    // Puts the previous handlers back.
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // Readable when an event is waiting.
    int wakeFd() const { return wakeRead_.get(); }
    // The events since the last call; empties the pipe.
    SignalEvents take();
    // Empties the pipe and keeps its events for take(): a wait that acts on
    // none of them but the loss of the terminal.
    void collect();
    // Events that collect() kept and take() has not returned yet.
    bool eventsKept() const { return kept_.resized || kept_.resumed || kept_.stopRequested; }
    // The terminal was lost by other means (a hang-up seen on read).
    void noteLost(int signal);
    int lostSignal() const;

    // SIGINT, a Ctrl+Break: a flag set by the handler, read without a system
    // call; true once per signal.
    static bool takeBreak() noexcept;
    // The same, left set.
    static bool breakWaiting() noexcept;
    // Restores the shell's modes (in the terminal's foreground) and stops as
    // SIGTSTP's default action does; returns once the process is continued.
    static void stopNow() noexcept;

private:
    SignalEvents kept_;
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
};

}  // namespace kx
