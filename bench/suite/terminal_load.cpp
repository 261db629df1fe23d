// The terminal under load: a long paste, and the bytes of the resets after
// a child and at the end.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "bench/suite/measurements.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"
#include "terminal/resets.h"

namespace kx::bench {
namespace {

constexpr double MB = 1000 * 1000;
constexpr double MOST_PASTE_SECONDS = 1;
constexpr double MOST_TIMES_LINEAR = 1.5;  // the seconds per MB of the longest paste against the shortest
constexpr int END_PATIENCE_MS = 10000;

// Seconds from the first byte of a paste of letters at the title screen (each
// a key kovex refuses with a beep) to kovex's end on the Ctrl+Q after it.
double pasteSeconds(const BenchTexts& texts, double megabytes) {
    WatchedProgram kovex(kovexCommand(), texts.path());
    kovex.awaitText(TITLE_SCREEN, FRAME_QUIET_MS);
    const std::string paste(static_cast<std::size_t>(megabytes * MB), 'a');
    const auto sent = Clock::now();
    kovex.send(paste + keys::CTRL_Q);
    if (!kovex.awaitEnd(END_PATIENCE_MS * 6)) throw std::runtime_error("kovex did not end after the paste");
    return millisecondsBetween(sent, Clock::now()) / 1000;
}

void measurePaste(const BenchTexts& texts, ResultTable& table) {
    const double sizes[] = {1, 3, 10};
    std::vector<double> seconds;
    for (double size : sizes) {
        std::vector<double> runs;
        for (int i = 0; i < BURST_REPEATS; ++i) runs.push_back(pasteSeconds(texts, size));
        seconds.push_back(median(runs));
    }
    const double linearity = (seconds.back() / sizes[2]) / (seconds.front() / sizes[0]);
    table.add({"kovex paste at the title screen: 1, 3, 10 MB to the end on a Ctrl+Q after it",
               format("%.3f s, %.3f s, %.3f s; per MB at 10 MB = %.2f× at 1 MB", seconds[0], seconds[1], seconds[2],
                      linearity),
               "10 MB < 1 s, per MB ≤ 1.5× at 1 MB",
               seconds.back() < MOST_PASTE_SECONDS && linearity <= MOST_TIMES_LINEAR});
}

// The bytes kovex writes from a DOS child's end to its repainted title; the
// reset sequence counted apart.
void measureResets(const BenchTexts& texts, ResultTable& table) {
    const char* comspec = std::getenv("COMSPEC");
    const std::string saved = comspec ? comspec : "";
    ::setenv("COMSPEC", "/bin/true", 1);  // a DOS shell that ends at once
    WatchedProgram kovex(kovexCommand(), texts.path());
    comspec ? ::setenv("COMSPEC", saved.c_str(), 1) : ::unsetenv("COMSPEC");
    kovex.awaitText(TITLE_SCREEN, FRAME_QUIET_MS);
    kovex.send("\x04");
    const std::size_t afterChild = kovex.settle(FRAME_QUIET_MS).bytes.size();
    kovex.end(keys::CTRL_Q);
    table.add({"kovex after a DOS child: bytes to the repainted title (the same resets go out at the end)",
               format("%zu B, of which %zu B resets", afterChild, TERMINAL_RESETS.size()), "", {}});
}

}  // namespace

void measureTerminalLoad(const BenchTexts& texts, ResultTable& table) {
    measurePaste(texts, table);
    measureResets(texts, table);
}

}  // namespace kx::bench
