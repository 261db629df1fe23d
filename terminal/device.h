#pragma once
// The controlling terminal as a file descriptor: opening it and its size.

#include "terminal/frame.h"

namespace kx {

// /dev/tty for reading and writing, close-on-exec and non-blocking (this
// descriptor's own: the inherited ones are left as they are); -1 when there is none.
int openControllingTerminal();

// The terminal's size; 80x25 when it cannot tell.
TerminalSize terminalSize(int fd);

// What the environment says about the terminal: a UTF-8 locale (after
// setlocale), and its colour form from TERM and COLORTERM.
TerminalTraits traitsFromEnvironment();

}  // namespace kx
