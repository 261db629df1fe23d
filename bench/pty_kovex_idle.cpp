// Runs kovex in an 80x25 pseudo-terminal and reports, as the median of a few
// runs: the time from start to the first complete frame (the title screen's
// last text drawn and the output quiet), then the CPU time used and the bytes
// written while it waits for 10 s.
//
// Usage: pty_kovex_idle [runs] [path/to/kovex] [path/to/Kx.Set]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pty_session.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kx::bench::PtySession;

namespace {

constexpr const char* LAST_TITLE_TEXT = "Press Control Key and Highlighted Letter";
constexpr int QUIET_MS = 200;
constexpr auto IDLE = std::chrono::seconds(10);
constexpr auto START_LIMIT = std::chrono::seconds(10);

// The figures of one run; the idle ones cover the wait after the title screen, without the start.
struct Sample {
    double startMs = 0;
    double idleCpuSeconds = 0;
    std::size_t idleBytes = 0;
};

Sample runOnce(const fs::path& kovex, const fs::path& settings) {
    // Declared before the session, so the folder is destroyed after it.
    kx::bench::BenchFolder folder;
    fs::copy_file(settings, folder.path() / "Kx.Set");

    // Taken before the session exists, so that launching the program counts as part of the start.
    const auto started = Clock::now();
    PtySession session(kovex, folder.path());
    std::string output;
    auto lastByte = started;
    for (;;) {
        const long n = session.readSome(output, QUIET_MS);
        if (n < 0) throw std::runtime_error("kovex ended before its title screen");
        if (n > 0) lastByte = Clock::now();
        // Both conditions are needed: a quiet spell alone may be a pause before the title screen,
        // and the text alone may arrive while the frame is still being written. The search covers
        // all output so far, as the text may be split between reads.
        if (n == 0 && output.find(LAST_TITLE_TEXT) != std::string::npos) break;
        // Checked after reads with and without output, so a program that never falls quiet is
        // stopped too.
        if (Clock::now() - started > START_LIMIT) throw std::runtime_error("no title screen within 10 s");
    }
    Sample sample;
    // Measured to the last byte, which leaves out the quiet wait: with the last byte at 150 ms the
    // loop ends near 350 ms, but 150 is reported.
    sample.startMs = std::chrono::duration<double, std::milli>(lastByte - started).count();

    const double cpuBefore = kx::bench::cpuSeconds(session.pid());
    std::string idleOutput;
    const auto idleEnd = Clock::now() + IDLE;
    while (Clock::now() < idleEnd) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleEnd - Clock::now());
        // The cast drops fractions, so the last part of a millisecond would become a wait of 0 and
        // the loop would spin; the added 1 prevents that.
        session.readSome(idleOutput, static_cast<int>(left.count()) + 1);
    }
    sample.idleCpuSeconds = kx::bench::cpuSeconds(session.pid()) - cpuBefore;
    sample.idleBytes = idleOutput.size();

    session.send("\x11");  // Ctrl+Q
    session.waitForEnd(2000);
    return sample;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values, not their mean: the third
    // smallest of four. The list must not be empty.
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which becomes one run, so the medians have a value
    // to work on.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path kovex = argc > 2 ? fs::path(argv[2]) : kx::bench::programFolder() / "kovex";
    const fs::path settings = argc > 3 ? argv[3] : KX_DEMO_SETTINGS;

    std::vector<double> startMs, cpu;
    std::vector<std::size_t> bytes;
    for (int run = 1; run <= runs; ++run) {
        Sample s;
        try {
            s = runOnce(kovex, settings);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pty_kovex_idle: %s\n", e.what());
            return 1;
        }
        std::printf("run %d: first frame %.1f ms, idle 10 s: %.3f s CPU, %zu bytes\n", run, s.startMs,
                    s.idleCpuSeconds, s.idleBytes);
        startMs.push_back(s.startMs);
        cpu.push_back(s.idleCpuSeconds);
        bytes.push_back(s.idleBytes);
    }
    // The medians are taken separately, so the three figures may come from different runs.
    std::printf("median of %d: first frame %.1f ms, idle 10 s: %.3f s CPU, %zu bytes\n", runs, median(startMs),
                median(cpu), median(bytes));
    return 0;
}
