// Memory: the editor's peak resident set (VmHWM) on a full buffer of long
// lines, read after every line has been on the screen, just before it ends.
#include <fstream>

#include "bench/suite/measurements.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr int PAGE_STEP = 15;
constexpr double MOST_MB = 8;

double peakResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    while (status >> field) {
        if (field != "VmHWM:") continue;
        double kilobytes = 0;
        status >> kilobytes;
        return kilobytes / 1024;
    }
    throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}

}  // namespace

void measureMemory(const BenchTexts& texts, ResultTable& table) {
    std::vector<double> mb;
    for (int run = 0; run < MEMORY_RUNS; ++run) {
        WatchedProgram editor(editorCommand(), texts.path());
        openText(editor, TEXT_WIDE_LINES);
        for (int line = 1; line <= WIDE_LINES; line += PAGE_STEP) {
            editor.send(keys::PAGE_DOWN);
            editor.settle(KEY_QUIET_MS);
        }
        mb.push_back(peakResidentMegabytes(editor.pid()));
        editor.end(keys::ESCAPE);
    }
    const double peak = median(mb);
    table.add({format("edkx peak RSS: %d lines of %d characters, scrolled through", WIDE_LINES, WIDE_LINE_LENGTH),
               format("%.1f MB", peak), "< 8 MB", peak < MOST_MB});
}

}  // namespace kx::bench
