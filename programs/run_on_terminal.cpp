#include "programs/run_on_terminal.h"

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/program_host.h"
#include "files/file_table.h"
#include "process/lookup.h"
#include "process/runner.h"
#include "programs/settings_hint.h"
#include "terminal/device.h"
#include "terminal/key_decoder.h"
#include "terminal/key_reader.h"
#include "terminal/modes.h"
#include "terminal/renderer.h"
#include "terminal/signals.h"

namespace kx {
namespace {

int noTerminal() {
    std::fprintf(stderr, "%s: needs a terminal to run on (/dev/tty cannot be opened)\n", programName().c_str());
    return 1;
}

// Owns the terminal descriptor; closes it after everything that used it.
struct TerminalFd {
    int fd;
    ~TerminalFd() { ::close(fd); }
};

// A module started by a transfer goes on from the screen it was handed; the
// variable is not passed on to children.
void takeOverHandedScreen(Console& console, TerminalRenderer& renderer) {
    const char* handed = std::getenv(CARRIED_SCREEN_VARIABLE);
    if (!handed) return;
    if (console.adoptHandedScreen(handed)) renderer.assumeShown(console.screen());
    ::unsetenv(CARRIED_SCREEN_VARIABLE);
}

// The run itself; returns the status and the signal that took the terminal, if any.
int runProgram(int fd, const std::function<void(Console&)>& program, int& lostSignal) {
    TerminalModes modes(fd);
    TerminalSignals signals;
    TerminalRenderer renderer(fd, traitsFromEnvironment());
    TerminalKeyReader keys(fd, signals, escDelayMs(std::getenv("ESCDELAY")), [&] { renderer.repaint(); });
    Console* running = nullptr;
    TerminalHandover handover{
        [&] {
            if (running) renderer.flush(running->screen());
            renderer.resetAttribute();
            modes.restoreShell();
        },
        [&] { modes.enterRaw(); },
    };
    ProcessRunner processes(std::move(handover), programDirectory());
    FileTable files;
    Console console(keys, renderer, processes, files);
    running = &console;
    takeOverHandedScreen(console, renderer);
    modes.enterRaw();
    int status = hostProgram(console, program);
    renderer.handBackToShell();
    modes.restoreShell();
    lostSignal = signals.lostSignal();
    return status;
}

}  // namespace

int runOnTerminal(const std::function<void(Console&)>& program) {
    std::setlocale(LC_CTYPE, "");
    TerminalFd terminal{openControllingTerminal()};
    if (terminal.fd < 0 || !::isatty(terminal.fd)) return noTerminal();
    int lostSignal = 0;
    int status = runProgram(terminal.fd, program, lostSignal);
    hintMissingSettings(status);
    if (lostSignal) {
        std::signal(lostSignal, SIG_DFL);
        std::raise(lostSignal);
    }
    return status;
}

}  // namespace kx
