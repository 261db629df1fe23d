#pragma once
// Signals while a program runs on the terminal. Handlers only set flags and
// write to a self-pipe that the key reader waits on, which stops, continues
// and repaints in order however fast the signals come; fatal signals restore
// the terminal and take their default action.
#include <csignal>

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
    int wakeFd() const { return wakeRead_; }
    // The events since the last call; empties the pipe.
    SignalEvents take();
    // The terminal was lost by other means (a hang-up seen on read).
    void noteLost(int signal);
    int lostSignal() const;

    // Flags set by the handlers, read without a system call. Each is true
    // once per signal: SIGINT, a Ctrl+Break; SIGIO, bytes waiting on the
    // terminal whose input signal is armed.
    static bool takeBreak() noexcept;
    static bool takeInputWaiting() noexcept;
    // Restores the shell's modes (in the terminal's foreground) and stops as
    // SIGTSTP's default action does; returns once the process is continued.
    static void stopNow() noexcept;
    // Has SIGIO sent to this process whenever input arrives on `fd`, or no more.
    static void armInputSignal(int fd, bool on) noexcept;

private:
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace kx
