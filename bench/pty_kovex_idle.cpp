// Runs kovex in an 80x25 pseudo-terminal and reports, as the median of a few
// runs: the time from start to the first complete frame (the title screen's
// last text drawn and the output quiet), then the CPU time used and the bytes
// written while it waits for 10 s.
//
// Usage: pty_kovex_idle [runs] [path/to/kovex] [path/to/Kx.Set]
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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* LAST_TITLE_TEXT = "Press Control Key and Highlighted Letter";
constexpr auto QUIET = std::chrono::milliseconds(200);
constexpr auto IDLE = std::chrono::seconds(10);
constexpr auto START_LIMIT = std::chrono::seconds(10);

struct Sample {
    double startMs = 0;
    double idleCpuSeconds = 0;
    std::size_t idleBytes = 0;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "pty_kovex_idle: %s\n", why.c_str());
    std::exit(1);
}

double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::vector<std::string> fields;
    while (stat >> field) fields.push_back(field);
    if (fields.size() < 15) return 0;
    return static_cast<double>(std::stol(fields[13]) + std::stol(fields[14])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads what is available within `wait`; the number of bytes read, -1 at the end.
long readFor(int master, std::string& out, std::chrono::milliseconds wait) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return 0;
    char buffer[65536];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return -1;
    out.append(buffer, static_cast<std::size_t>(n));
    return n;
}

pid_t startInPty(const std::string& kovex, const fs::path& folder, int& master) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("no pseudo-terminal");
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &size);
    std::string slaveName = ptsname(master);
    pid_t child = fork();
    if (child < 0) fail("fork failed");
    if (child == 0) {
        setsid();
        int slave = open(slaveName.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        execl(kovex.c_str(), kovex.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

void stop(pid_t child, int master) {
    const char quit = 17;  // Ctrl+Q
    [[maybe_unused]] auto n = write(master, &quit, 1);
    std::string rest;
    auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until && readFor(master, rest, std::chrono::milliseconds(50)) >= 0) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            close(master);
            return;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(master);
}

Sample runOnce(const std::string& kovex, const fs::path& settings) {
    char pattern[] = "/tmp/kx-bench-XXXXXX";
    if (!mkdtemp(pattern)) fail("no temporary folder");
    fs::path folder = pattern;
    fs::copy_file(settings, folder / "Kx.Set");

    int master = -1;
    auto started = Clock::now();
    pid_t child = startInPty(kovex, folder, master);
    std::string output;
    auto lastByte = started;
    for (;;) {
        long n = readFor(master, output, QUIET);
        if (n < 0) fail("kovex ended before its title screen");
        if (n > 0) lastByte = Clock::now();
        bool titleDrawn = output.find(LAST_TITLE_TEXT) != std::string::npos;
        if (n == 0 && titleDrawn) break;
        if (Clock::now() - started > START_LIMIT) fail("no title screen within 10 s");
    }
    Sample sample;
    sample.startMs = std::chrono::duration<double, std::milli>(lastByte - started).count();

    double cpuBefore = cpuSeconds(child);
    std::string idleOutput;
    auto idleEnd = Clock::now() + IDLE;
    while (Clock::now() < idleEnd)
        readFor(master, idleOutput,
                std::chrono::duration_cast<std::chrono::milliseconds>(idleEnd - Clock::now()) + std::chrono::milliseconds(1));
    sample.idleCpuSeconds = cpuSeconds(child) - cpuBefore;
    sample.idleBytes = idleOutput.size();

    stop(child, master);
    fs::remove_all(folder);
    return sample;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::string kovex = argc > 2 ? argv[2] : (fs::canonical("/proc/self/exe").parent_path() / "kovex").string();
    fs::path settings = argc > 3 ? argv[3] : KX_DEMO_SETTINGS;
    if (access(kovex.c_str(), X_OK) != 0) fail(kovex + " is not a program");

    std::vector<double> startMs, cpu;
    std::vector<std::size_t> bytes;
    for (int run = 1; run <= runs; ++run) {
        Sample s = runOnce(kovex, settings);
        std::printf("run %d: first frame %.1f ms, idle 10 s: %.3f s CPU, %zu bytes\n", run, s.startMs,
                    s.idleCpuSeconds, s.idleBytes);
        startMs.push_back(s.startMs);
        cpu.push_back(s.idleCpuSeconds);
        bytes.push_back(s.idleBytes);
    }
    std::printf("median of %d: first frame %.1f ms, idle 10 s: %.3f s CPU, %zu bytes\n", runs, median(startMs),
                median(cpu), median(bytes));
    return 0;
}
