/*
 * Keeps the shell's terminal modes and the raw modes derived from them in file-level globals, so
 * that a signal handler can apply either without an object. The constructor fills both; enterRaw
 * and restoreShell switch between them and record which one is wanted. That flag lets
 * takeRawModeInForeground go back to raw mode only when the program had it.
 */
#include "terminal/modes.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "terminal/resets.h"

namespace kx {
namespace {

// Plain data for the signal handlers: set once, read anywhere.
int g_fd = -1;
termios g_shell{};
termios g_raw{};
volatile std::sig_atomic_t g_rawWanted = 0;

void setModes(const termios& modes) noexcept {
    while (::tcsetattr(g_fd, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
}

}  // namespace

termios rawModesFrom(const termios& shell) {
    termios raw = shell;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

TerminalModes::TerminalModes(int fd, const termios* handedShell) {
    if (::tcgetattr(fd, &g_shell) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
    // tcgetattr runs even when modes are handed over, since its failure is what shows that fd is
    // no terminal.
    if (handedShell) g_shell = *handedShell;
    g_raw = rawModesFrom(g_shell);
    // Set last: while g_fd is negative, restoreTerminalNow returns before it uses modes not yet
    // saved.
    g_fd = fd;
}

TerminalModes::~TerminalModes() {
    restoreShell();
    g_fd = -1;
}

void TerminalModes::enterRaw() {
    g_rawWanted = 1;
    setModes(g_raw);
}

void TerminalModes::restoreShell() {
    // Cleared before the switch, so that a takeRawModeInForeground coming in between does not
    // bring raw mode back.
    g_rawWanted = 0;
    setModes(g_shell);
}

const termios& TerminalModes::shellModes() const { return g_shell; }

void TerminalModes::takeForeground() {
    sigset_t ttou, previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &previous);
    ::tcsetpgrp(g_fd, ::getpgrp());
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool inTerminalForeground() noexcept {
    const pid_t group = ::tcgetpgrp(g_fd);
    return group < 0 || group == ::getpgrp();
}

void restoreTerminalNow() noexcept {
    if (g_fd < 0) return;
    int saved = errno;
    setModes(g_shell);
    [[maybe_unused]] auto n = ::write(g_fd, LOST_TERMINAL_RESETS.data(), LOST_TERMINAL_RESETS.size());
    errno = saved;
}

bool takeRawModeInForeground() noexcept {
    if (g_fd < 0 || !inTerminalForeground()) return false;
    int saved = errno;
    if (g_rawWanted) setModes(g_raw);
    errno = saved;
    return true;
}

}  // namespace kx
