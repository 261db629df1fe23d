#pragma once
// The controlling terminal as a file descriptor: opening it, its size, and
// writing to it.
#include <string_view>

#include "terminal/frame.h"

namespace kx {

// /dev/tty for reading and writing, close-on-exec; -1 when there is none.
int openControllingTerminal();

// The terminal's size; 80x25 when it cannot tell.
TerminalSize terminalSize(int fd);

// Writes all of `bytes`; a terminal that has gone away is not an error here
// (the key reader reports it).
void writeAll(int fd, std::string_view bytes) noexcept;

// What the environment says about the terminal: a UTF-8 locale (after
// setlocale), and its colour form from TERM and COLORTERM.
TerminalTraits traitsFromEnvironment();

}  // namespace kx
