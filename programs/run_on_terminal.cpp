/*
 * Builds the terminal layers around a program and takes them down in order. runOnTerminal opens
 * the terminal and passes it to runProgram, which takes over what a program before the exec left,
 * enters raw mode and lets hostProgram run. The callbacks given to ProcessRunner work on the same
 * local modes, keys and renderer, so the terminal is given up and taken back in step with them.
 * The error line and a lost signal wait until the shell's modes are back.
 */
#include "programs/run_on_terminal.h"

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/program_folder.h"
#include "console/program_host.h"
#include "files/file_size_signal.h"
#include "files/file_table.h"
#include "files/text_files.h"
#include "process/lookup.h"
#include "process/runner.h"
#include "process/screen_handover.h"
#include "programs/settings_hint.h"
#include "terminal/carried_terminal.h"
#include "terminal/device.h"
#include "terminal/key_decoder.h"
#include "terminal/key_reader.h"
#include "terminal/modes.h"
#include "terminal/output.h"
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

struct Handed {
    Text screen;
    CarriedTerminal terminal;
};

// What the program before the exec handed to this very process.
std::optional<Handed> takeHandedOver() {
    auto handed = takeHandedScreen();
    auto terminal = handed ? carriedTerminalFrom(handed->terminal) : std::nullopt;
    // Screen and terminal state go together: without a readable terminal state the screen is
    // dropped too.
    if (!terminal) return std::nullopt;
    return Handed{std::move(handed->screen), std::move(*terminal)};
}

// The run itself; returns the status and the signal that took the terminal, if any.
int runProgram(int fd, const std::function<void(Console&)>& program, const std::string& programDir, int& lostSignal,
               Text& errorWords) {
    auto handed = takeHandedOver();
    // After a handover the terminal is still raw, so the shell's modes must come from the program
    // before; read now, raw modes would pass for the shell's.
    TerminalModes modes(fd, handed ? &handed->terminal.shell : nullptr);
    TerminalSignals signals;
    TerminalOutput output(fd, signals);
    TerminalRenderer renderer(output, traitsFromEnvironment());
    TerminalKeyReader keys(fd, signals, escDelayMs(std::getenv("ESCDELAY")), [&] { renderer.repaint(); });
    // The callbacks are made before the console they draw, so they reach it through this pointer,
    // null until it exists.
    Console* running = nullptr;
    auto showScreen = [&] {
        if (running) renderer.flush(running->screen());
        renderer.resetAttribute();
    };
    bool heldForeground = false;  // before the child: a child that takes it may not give it back
    TerminalHandover handover{
        [&](bool cleared) {
            showScreen();
            keys.throwIfLost();  // nothing starts on a terminal given up on
            if (cleared) renderer.clearForOutput();
            heldForeground = inTerminalForeground();
            modes.restoreShell();
        },
        [&] {
            // Foreground comes first, since setting the modes from the background would raise
            // SIGTTOU.
            if (heldForeground) modes.takeForeground();
            modes.enterRaw();
            renderer.resetModes();
        },
        [&] {
            showScreen();
            keys.throwIfLost();  // nothing starts on a terminal given up on
            // Keys typed but not yet read go along, so the next program can still act on them.
            return carryTerminal({modes.shellModes(), keys.unreadKeys(), keys.unreadBytes()});
        },
    };
    ProcessRunner processes(std::move(handover), programDir);
    FileTable files;
    DiskTextFiles texts;
    useTextFiles(texts);
    useProgramFolder(programDir);
    Console console(keys, renderer, processes, files);
    running = &console;
    if (handed) {
        // The keys are taken over even when the screen is not adopted; the renderer assumes a
        // screen as shown only when the console has adopted it.
        keys.takeOver(std::move(handed->terminal.keys), handed->terminal.pending);
        if (console.adoptHandedScreen(handed->screen)) renderer.assumeShown(console.screen());
    }
    modes.enterRaw();
    int status = hostProgram(console, program, &errorWords);
    renderer.handBackToShell();
    modes.restoreShell();
    lostSignal = signals.lostSignal();
    return status;
}

}  // namespace

int runOnTerminal(const std::function<void(Console&)>& program) { return runOnTerminal(program, programDirectory()); }

int runOnTerminal(const std::function<void(Console&)>& program, const std::string& programDir) {
    std::setlocale(LC_CTYPE, "");
    catchFileSizeSignal();
    TerminalFd terminal{openControllingTerminal()};
    if (terminal.fd < 0 || !::isatty(terminal.fd)) return noTerminal();
    int lostSignal = 0;
    Text errorWords;
    int status = runProgram(terminal.fd, program, programDir, lostSignal, errorWords);
    writeErrorLine(status, errorWords);
    if (lostSignal) {
        // Raised again with its default action once the terminal is restored, so that the parent
        // process sees a death by that signal, not an exit status.
        std::signal(lostSignal, SIG_DFL);
        std::raise(lostSignal);
    }
    return status;
}

}  // namespace kx
