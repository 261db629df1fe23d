#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "terminal/renderer.h"
#include "terminal/resets.h"

namespace kx {
namespace {

struct Pipe {
    Pipe() {
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2];
};

// A renderer writing into a pipe (no terminal: the size is taken as 80x25).
struct PipeRig {
    std::string written() {
        std::string out;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(pipe.fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    Pipe pipe;
    TerminalSignals signals;
    TerminalOutput output{pipe.fds[1], signals};
    TerminalRenderer renderer{output, TerminalTraits{}};
    Screen screen;
};

TEST(RendererOutput, FlushSendsTheFrameAndAnUnchangedScreenNothing) {
    PipeRig rig;
    rig.renderer.flush(rig.screen);
    ShownScreen fresh;
    EXPECT_EQ(rig.written(), renderFrame(rig.screen, fresh, {}, {}));
    rig.renderer.flush(rig.screen);
    EXPECT_EQ(rig.written(), "");
}

TEST(RendererOutput, InvalidateAndRepaintSendEverythingAgain) {
    PipeRig rig;
    rig.renderer.flush(rig.screen);
    std::string full = rig.written();
    rig.renderer.invalidate();
    rig.renderer.flush(rig.screen);
    EXPECT_EQ(rig.written(), full);
    rig.renderer.repaint();
    EXPECT_EQ(rig.written(), full) << "the last screen, without the program asking";
}

TEST(RendererOutput, BeepsCloseTogetherRingOnce) {
    PipeRig rig;
    rig.renderer.beep();
    rig.renderer.beep();
    rig.renderer.beep();
    EXPECT_EQ(rig.written(), "\a");
}

// A line outside the frame (a failed child's notice, an early report) goes
// below what the terminal shows; a resize repaints nothing over it until the
// program flushes a frame again; the shell then starts on a line of its own.
TEST(RendererOutput, ALineOutsideTheFrameStaysUntilTheNextFlush) {
    PipeRig rig;
    rig.renderer.flush(rig.screen);
    rig.written();
    rig.renderer.showLine("Press any key");
    EXPECT_EQ(rig.written(), "\x1b[0m\r\nPress any key");
    rig.renderer.repaint();
    EXPECT_EQ(rig.written(), "") << "a resize painted over the line";
    rig.renderer.handBackToShell();
    EXPECT_EQ(rig.written(), std::string(IN_PLACE_RESETS) + "\r\n") << "no reset that moves the cursor";
    rig.renderer.invalidate();
    rig.renderer.flush(rig.screen);
    ShownScreen fresh;
    EXPECT_EQ(rig.written(), renderFrame(rig.screen, fresh, {}, {}));
}

// At the end every mode is reset, and the cursor put back where the model
// has it, since some resets move it.
TEST(RendererOutput, ShellStartsOnALineOfItsOwn) {
    const std::string resets(TERMINAL_RESETS);
    PipeRig rig;
    rig.screen.locate(10, 1);
    rig.renderer.flush(rig.screen);
    rig.written();
    rig.renderer.handBackToShell();
    EXPECT_EQ(rig.written(), resets + "\x1b[10;1H") << "the cursor already starts a line";
    rig.screen.print("Error");
    rig.renderer.flush(rig.screen);
    rig.written();
    rig.renderer.handBackToShell();
    EXPECT_EQ(rig.written(), resets + "\x1b[10;6H\r\n");
}

// After a child, the resets and then the whole screen; a line shown between
// follows the child's output, since the resets that home the cursor wait for
// the repaint. A program ended by a signal leaves the cursor below the frame.
TEST(RendererOutput, ResetsAfterAChildAndAtAnEndBySignal) {
    PipeRig rig;
    rig.screen.print("x");
    rig.renderer.flush(rig.screen);
    const std::string frame = rig.written();
    rig.renderer.resetModes();
    rig.renderer.showLine("notice");
    EXPECT_EQ(rig.written(), std::string(IN_PLACE_RESETS) + SGR_RESET + "\r\nnotice");
    rig.renderer.flush(rig.screen);
    EXPECT_EQ(rig.written(), std::string(CURSOR_MOVING_RESETS) + frame);
    std::raise(SIGTERM);
    rig.renderer.handBackToShell();
    const std::string lost = rig.written();
    EXPECT_EQ(lost.front(), '\x18') << "a sequence cut off is ended first";
    EXPECT_TRUE(lost.ends_with("\x1b[25;1H\r\n")) << lost;
}

}  // namespace
}  // namespace kx
