// The whole-program benchmark: kovex, edkx and, as the yardstick, vim in an
// 80x25 pseudo-terminal; prints one Markdown table of medians with each
// figure's target. Exit status 0 when every target is met, 1 when one is
// missed, 2 when a measurement could not be made.
#include <sched.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>

#include "bench/suite/measurements.h"

namespace {

using namespace kx::bench;

constexpr std::uintmax_t MB = 1000 * 1000;
constexpr std::uintmax_t GIB = std::uintmax_t{1} << 30;
constexpr int HUGE_REAL_LINES = 3000;

void writeBenchTexts(BenchTexts& texts) {
    texts.writeNumbered(TEXT_2001_LINES, 2001);
    texts.writeNumberedBytes(TEXT_100_MB, 100 * MB);
    texts.writeNumbered(TEXT_1_GB, HUGE_REAL_LINES);
    texts.growSparse(TEXT_1_GB, GIB);
    texts.writeWide(TEXT_WIDE_LINES, WIDE_LINES, WIDE_LINE_LENGTH);
}

int cores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

// The load average over the last minute: the figures hold for a quiet machine.
double loadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

void step(const char* what) { std::fprintf(stderr, "pty_suite: %s\n", what); }

}  // namespace

int main() {
    ResultTable table;
    const double load = loadAverage();
    try {
        BenchTexts texts;
        step("writing the texts");
        writeBenchTexts(texts);
        step("start-up");
        measureStartUp(texts, table);
        step("idle (30 s)");
        measureIdle(texts, table);
        step("bytes per key");
        measureKeyOutput(texts, table);
        step("key handling");
        measureKeyHandling(texts, table);
        step("paste, transfers under keys, resets");
        measureTerminalLoad(texts, table);
        step("memory");
        measureMemory(texts, table);
        step("transfers with keys streaming");
        measureTransfers(texts, table);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pty_suite: %s\n", e.what());
        return 2;
    }
    std::printf("%s, %d cores, load average %.2f at the start. Medians: start-up of %d rounds, bytes of %d "
                "presses per key, bursts of %d, memory of %d runs; idle figures are totals over one wait.\n\n",
                today().c_str(), cores(), load, START_ROUNDS, KEY_REPEATS, BURST_REPEATS, MEMORY_RUNS);
    table.print(stdout);
    return table.allMet() ? 0 : 1;
}
