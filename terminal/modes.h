#pragma once
// The terminal's modes: the shell's, saved at start and restored on every way
// out, and the raw mode the programs read keys in.
#include <termios.h>

namespace kx {

// Raw mode from the shell's modes: no echo, no line editing, no signals from
// keys (ISIG), no flow control (IXON), no CR to LF (ICRNL); bytes as they come.
termios rawModesFrom(const termios& shell);

class TerminalModes {
public:
    // Saves the shell's modes of `fd`, or takes `handedShell`, the shell's modes
    // that the program before an exec saved; throws std::system_error when
    // `fd` is no terminal.
    explicit TerminalModes(int fd, const termios* handedShell = nullptr);
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    void enterRaw();
    void restoreShell();
    const termios& shellModes() const;

    // Makes this process group the foreground again after a child that took
    // it; SIGTTOU is blocked around the call, which a background group gets.
    void takeForeground();
};

// This process group is the terminal's foreground (or the terminal is not
// this process's controlling terminal); async-signal-safe.
bool inTerminalForeground() noexcept;

// For signal handlers, stops and last-resort exits; async-signal-safe.
// Restores the shell's modes and writes LOST_TERMINAL_RESETS (once, never
// waiting: a terminal that takes nothing now gets nothing).
void restoreTerminalNow() noexcept;
// After a continue or a resize: raw mode again, when the program had it, if
// this process group is in the terminal's foreground; false, touching
// nothing, when it is not.
bool takeRawModeInForeground() noexcept;

}  // namespace kx
