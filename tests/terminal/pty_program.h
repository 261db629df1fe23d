#pragma once
// A program run on the real terminal wiring (runOnTerminal) in a child
// process whose controlling terminal is a pty, with a pipe on which the
// program reports how far it got.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "programs/run_on_terminal.h"
#include "tests/terminal/pty_support.h"

namespace kx::test {

class PtyProgram {
public:
    // Starts `program`, whose own programs are those of `programDir` (the
    // test binary's folder by default); it may call report() with marks for
    // the test to await.
    explicit PtyProgram(std::function<void(Console&, PtyProgram&)> program, std::string programDir = {}) {
        if (::pipe(marks_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(pty_.slave, TIOCSCTTY, 0);
            auto run = [&](Console& console) { program(console, *this); };
            ::_exit(programDir.empty() ? runOnTerminal(run) : runOnTerminal(run, programDir));
        }
        ::close(marks_[1]);
        ::close(go_[0]);
    }
    ~PtyProgram() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(marks_[0]);
        ::close(go_[1]);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // In the program.
    void report(char mark) { [[maybe_unused]] auto n = ::write(marks_[1], &mark, 1); }
    void awaitGo() {
        char go;
        while (::read(go_[0], &go, 1) < 0 && errno == EINTR) {
        }
    }

    // In the test.
    const Pty& pty() const { return pty_; }
    pid_t pid() const { return pid_; }
    // The next mark, or 0 when none comes within `timeoutMs`.
    char nextMark(int timeoutMs = 5000) {
        pollfd ready{marks_[0], POLLIN, 0};
        char mark = 0;
        if (::poll(&ready, 1, timeoutMs) > 0 && ::read(marks_[0], &mark, 1) == 1) return mark;
        return 0;
    }
    void go() { [[maybe_unused]] auto n = ::write(go_[1], "g", 1); }
    // Until bytes typed on the pty have reached the program's side.
    bool inputArrived(int timeoutMs = 5000) const {
        pollfd typed{pty_.slave, POLLIN, 0};
        return ::poll(&typed, 1, timeoutMs) > 0;
    }
    // The wait status once the program has ended.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
        return status;
    }

private:
    Pty pty_;
    int marks_[2]{-1, -1};
    int go_[2]{-1, -1};
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace kx::test
