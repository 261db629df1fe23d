// Baselines for the cell model: a full screen of text, and a full-screen scroll.
#include <benchmark/benchmark.h>

#include "console/screen.h"

namespace {

const kx::Text ROW(kx::SCREEN_COLUMNS, 'x');

void printFullScreen(benchmark::State& state) {
    kx::Screen screen;
    for (auto _ : state) {
        for (int row = 1; row <= kx::SCREEN_ROWS; ++row) {
            screen.locate(row, 1);
            screen.print(ROW);
        }
        benchmark::DoNotOptimize(screen.revision());
    }
    state.SetItemsProcessed(state.iterations() * kx::SCREEN_ROWS * kx::SCREEN_COLUMNS);
}
BENCHMARK(printFullScreen);

// A line printed on row 24 and scrolled up; lines alternate, so every scroll
// moves cells that differ.
void scrollFullScreen(benchmark::State& state) {
    const kx::Text lines[] = {kx::Text(kx::SCREEN_COLUMNS - 1, 'a'), kx::Text(kx::SCREEN_COLUMNS - 1, 'b')};
    kx::Screen screen;
    screen.locate(24, 1);
    std::size_t next = 0;
    for (auto _ : state) {
        screen.print(lines[next]);
        screen.newLine();
        next ^= 1;
        benchmark::DoNotOptimize(screen.revision());
    }
}
BENCHMARK(scrollFullScreen);

}  // namespace

BENCHMARK_MAIN();
