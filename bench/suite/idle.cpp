// Idle: the three waiting screens side by side for 30 s, each program's CPU
// time and the bytes it writes meanwhile.
#include <memory>

#include "bench/suite/measurements.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr auto IDLE = std::chrono::seconds(30);
constexpr int READ_SLICE_MS = 20;
constexpr double MOST_CPU_PERCENT = 0.1;

// One screen under watch, with the CPU time its program had used when the idle period began.
struct Waiting {
    std::string what;
    std::unique_ptr<WatchedProgram> program;
    double cpuBefore = 0;
    std::size_t bytes = 0;
};

}  // namespace

void measureIdle(const BenchTexts& texts, ResultTable& table) {
    std::vector<Waiting> waiting;
    // The list may move its entries as it grows, but the program itself stays in place behind its
    // pointer, so the returned reference remains valid.
    auto start = [&](const std::string& what, std::vector<std::string> command) -> WatchedProgram& {
        waiting.push_back({what, std::make_unique<WatchedProgram>(command, texts.path())});
        return *waiting.back().program;
    };
    start("kovex title screen", kovexCommand()).awaitText(TITLE_SCREEN, FRAME_QUIET_MS);
    openText(start("edkx editing screen", editorCommand()), TEXT_2001_LINES);
    WatchedProgram& search = start("edkx search dialogue", editorCommand());
    openText(search, TEXT_2001_LINES);
    search.send(keys::RIGHT);
    search.awaitText(SEARCH_DIALOGUE, FRAME_QUIET_MS);

    // Read after all three screens stand, so that starting the programs and opening the texts does
    // not count as idle time.
    for (Waiting& w : waiting) w.cpuBefore = cpuSeconds(w.program->pid());
    const auto end = Clock::now() + IDLE;
    // The programs are read in turn, so their idle periods overlap. The time is checked between
    // rounds, so the last round may run a little past the end.
    while (Clock::now() < end)
        for (Waiting& w : waiting) w.bytes += w.program->collect(READ_SLICE_MS);
    const double seconds = std::chrono::duration<double>(IDLE).count();
    for (const Waiting& w : waiting) {
        const double cpu = cpuSeconds(w.program->pid()) - w.cpuBefore;
        // 0.015 s of CPU time in 30 s is 0.05% and passes; a single byte of output fails the row
        // whatever the CPU time.
        const double percent = 100 * cpu / seconds;
        table.add({w.what + ": idle 30 s", format("%.4f s CPU = %.3f%% of a core; %zu bytes", cpu, percent, w.bytes),
                   "≤ 0.1% of a core, 0 bytes", percent <= MOST_CPU_PERCENT && w.bytes == 0});
    }
}

}  // namespace kx::bench
