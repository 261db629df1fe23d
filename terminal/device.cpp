/*
 * Opens the controlling terminal, asks for its window size and works out from the environment how
 * glyphs and colours are sent.
 */
#include "terminal/device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "host/locale.h"

namespace kx {

int openControllingTerminal() { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK); }

TerminalSize terminalSize(int fd) {
    winsize ws{};
    // A zero row or column count is treated like a failed ioctl.
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
    return {ws.ws_row, ws.ws_col};
}

TerminalTraits traitsFromEnvironment() {
    TerminalTraits traits;
    traits.utf8 = localeIsUtf8();
    traits.colors = colorFormFor(std::getenv("TERM"), std::getenv("COLORTERM"));
    return traits;
}

}  // namespace kx
