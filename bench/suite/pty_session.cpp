/*
 * Runs a program on the slave side of a pseudo-terminal while the benchmark types and reads on the
 * master side. The constructor forks; the child makes the slave its controlling terminal and
 * becomes the program, and the parent keeps the master descriptor and the pid. The child is reaped
 * once, by waitForEnd if it ends in time, otherwise by the destructor.
 */
#include "bench/suite/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace kx::bench {
namespace fs = std::filesystem;
namespace {

// LC_ALL and LC_CTYPE override LANG, so the C.UTF-8 set below would not count while they stand.
constexpr const char* DROPPED_VARIABLES[] = {"LC_ALL", "LC_CTYPE", "COLORTERM", "ESCDELAY", "KX_SCREEN"};

// Runs in the forked child and must not return into the benchmark's code. It leaves by _exit,
// which does not flush the stdio buffers copied from the parent a second time.
[[noreturn]] void runOnSlave(const std::string& slave, const fs::path& folder, const std::vector<char*>& argv) {
    // Only a session leader without a terminal can take one with TIOCSCTTY, so this comes first.
    setsid();
    const int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(126);
    ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2) close(fd);
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const char* name : DROPPED_VARIABLES) unsetenv(name);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("HOME", folder.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& command, const fs::path& folder) {
    if (command.empty() || access(command[0].c_str(), X_OK) != 0)
        throw std::runtime_error((command.empty() ? std::string("nothing") : command[0]) + " is not a program");
    std::vector<char*> argv;
    // The pointers borrow from command, which outlives the fork; execv needs the null at the end.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // O_CLOEXEC keeps the master out of the started program, which would otherwise hold its own
    // terminal open.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // Set before the fork, so that the program finds 80x25 at its first query.
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slave = ptsname(master_);
    child_ = fork();
    if (child_ == 0) runOnSlave(slave, folder, argv);
    if (child_ < 0) throw std::runtime_error("fork failed");
}

PtySession::~PtySession() {
    // After waitForEnd has reaped the child this is -1, and kill(-1) would signal every process
    // the user may signal.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    close(master_);
}

void PtySession::send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the pseudo-terminal failed");
}

long PtySession::readSome(std::string& into, int timeoutMs) {
    pollfd waiting{master_, POLLIN, 0};
    // A failed poll also counts as nothing arrived.
    if (poll(&waiting, 1, timeoutMs) <= 0) return 0;
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    // On Linux the master fails with EIO once the slave is closed everywhere, after the remaining
    // output has been read.
    if (got <= 0) return -1;
    into.append(buffer, static_cast<std::size_t>(got));
    return got;
}

bool PtySession::waitForEnd(int timeoutMs) {
    std::string rest;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (waitpid(child_, &status_, WNOHANG) == child_) {
            child_ = -1;
            return true;
        }
        // Rounded up, so that 0.4 ms left waits 1 ms instead of giving up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Reads and drops the output, since a program blocked on a full terminal could not end;
        // the 20 ms cap keeps the checks for its end frequent.
        readSome(rest, static_cast<int>(std::min<long>(left.count(), 20)));
    }
}

BenchFolder::BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kx-bench-XXXXXX").string();
    // mkdtemp writes the name it chose over the X characters in pattern.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

BenchFolder::~BenchFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path programFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

// The scheduler's count of nanoseconds on a CPU: finer than the clock ticks of /proc/PID/stat.
double cpuSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long nanoseconds = 0;
    // A process already reaped has no such file, so it throws instead of counting as 0 seconds.
    if (!(schedstat >> nanoseconds)) throw std::runtime_error("no CPU time for process " + std::to_string(pid));
    return static_cast<double>(nanoseconds) * 1e-9;
}

}  // namespace kx::bench
