// Output to a terminal that stops reading: the program waits for room, but a
// SIGTERM, SIGHUP or SIGINT meanwhile drops what is queued, ends a sequence
// cut off, resets the terminal and loses it.
#include "terminal/output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "terminal/key_reader.h"
#include "terminal/modes.h"
#include "terminal/resets.h"
#include "tests/terminal/pty_program.h"

namespace kx {
namespace {

// A pipe as a terminal whose reader has stalled: full, its write end non-blocking.
struct StalledPipe {
    StalledPipe() {
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const std::string block(4096, 'f');
        while (::write(fds[1], block.data(), block.size()) > 0) {
        }
    }
    ~StalledPipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Reads until `last` has come at the end, or the writer has had its time.
    std::string drainUntil(std::string_view last) {
        std::string out;
        char buffer[65536];
        pollfd readable{fds[0], POLLIN, 0};
        while (!out.ends_with(last) && ::poll(&readable, 1, 2000) > 0) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    int fds[2];
};

// Until the task of `proc` (a /proc folder) sleeps in poll: the writer waiting for room.
void awaitPollIn(const std::string& proc) {
    const std::string wchan = proc + "/wchan";
    for (int spins = 0;; ++spins) {
        std::string at;
        std::ifstream(wchan) >> at;
        if (at == "do_sys_poll") return;
        ASSERT_LT(spins, 100000) << "the writer never waited: " << at;
        ::usleep(100);
    }
}

TEST(StalledOutput, ASignalWhileBlockedDropsTheQueueAndResets) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        StalledPipe pipe;
        TerminalSignals signals;
        TerminalOutput output(pipe.fds[1], signals);
        std::string shown;
        std::thread reader([&, writer = ::gettid()] {
            awaitPollIn("/proc/self/task/" + std::to_string(writer));
            std::raise(signal);
            shown = pipe.drainUntil(LOST_TERMINAL_RESETS);
        });
        output.send("\x1b[12;40H" + std::string(100000, 'q'));  // returns once the signal is taken
        reader.join();
        EXPECT_TRUE(output.lost());
        EXPECT_EQ(signals.lostSignal(), signal);
        const auto cancel = shown.find('\x18');
        ASSERT_NE(cancel, std::string::npos) << "no CAN";
        EXPECT_EQ(shown.substr(cancel), LOST_TERMINAL_RESETS);
        EXPECT_EQ(shown.find('q'), std::string::npos) << "the queue was written";
        output.send("more");
        EXPECT_EQ(pipe.drainUntil("more"), "") << "written after the loss";
        TerminalSignals::takeBreak();
    }
}

// The wait for room takes the resize from the signal pipe; the key reader
// still repaints for it, at once, without another signal to wake it.
TEST(StalledOutput, AResizeWhileBlockedIsRepaintedByTheKeyReader) {
    StalledPipe pipe;
    test::Pty pty;
    TerminalModes modes(pty.slave);
    modes.enterRaw();
    TerminalSignals signals;
    TerminalOutput output(pipe.fds[1], signals);
    int repaints = 0;
    TerminalKeyReader keys(pty.slave, signals, 30, [&] { ++repaints; });
    std::thread reader([&, writer = ::gettid()] {
        awaitPollIn("/proc/self/task/" + std::to_string(writer));
        std::raise(SIGWINCH);
        pipe.drainUntil("end");
    });
    output.send(std::string(100000, 'q') + "end");
    reader.join();
    EXPECT_FALSE(output.lost());
    EXPECT_EQ(keys.poll(0), std::nullopt);
    EXPECT_EQ(repaints, 1);
}

// The real program on a pty whose other side reads nothing: each signal ends
// it, as the signal's default action would.
TEST(StalledOutput, TheProgramEndsOnASignalWhileItsOutputIsBlocked) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        test::PtyProgram program([](Console& console, test::PtyProgram& self) {
            self.report('r');
            for (int frame = 0;; ++frame) {
                console.locate(1, 1);
                console.printNumber(static_cast<std::int16_t>(frame % 1000));
                console.printText(Text(1900, static_cast<char>('a' + frame % 26)));
                console.readKeyNoWait();
            }
        });
        ASSERT_EQ(program.nextMark(), 'r');
        awaitPollIn("/proc/" + std::to_string(program.pid()));  // it never waits for a key
        ::kill(program.pid(), signal);
        int status = 0;
        for (int spins = 0; spins < 10000 && ::waitpid(program.pid(), &status, WNOHANG) == 0; ++spins) ::usleep(1000);
        ASSERT_TRUE(WIFSIGNALED(status)) << "still blocked, or ended otherwise: " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        program.wait();
    }
}

}  // namespace
}  // namespace kx
