#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "terminal/renderer.h"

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
    TerminalRenderer renderer{pipe.fds[1], TerminalTraits{}};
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
    EXPECT_EQ(rig.written(), "\x1b[0m\r\n");
    rig.renderer.invalidate();
    rig.renderer.flush(rig.screen);
    ShownScreen fresh;
    EXPECT_EQ(rig.written(), renderFrame(rig.screen, fresh, {}, {}));
}

TEST(RendererOutput, ShellStartsOnALineOfItsOwn) {
    PipeRig rig;
    rig.screen.locate(10, 1);
    rig.renderer.flush(rig.screen);
    rig.written();
    rig.renderer.handBackToShell();
    EXPECT_EQ(rig.written(), "\x1b[0m") << "the cursor already starts a line";
    rig.screen.print("Error");
    rig.renderer.flush(rig.screen);
    rig.written();
    rig.renderer.handBackToShell();
    EXPECT_EQ(rig.written(), "\x1b[0m\r\n");
}

}  // namespace
}  // namespace kx
