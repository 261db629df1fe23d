// The real edkx in a pseudo-terminal: time from start to the first editing
// screen, and the bytes it writes to the terminal for one key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/pty_session.h"

namespace {

namespace fs = std::filesystem;
using kx::bench::BenchFolder;
using kx::bench::PtySession;

const std::string SETTINGS =
    " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 1 \r\n 1 \r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\nedkx.exe\r\n";
const std::string EDITING_SCREEN = "ESC:quit/save";
const std::string DOWN = "\x1b[B";
const std::string UP = "\x1b[A";
const std::string PAGE_DOWN = "\x1b[6~";
const std::string PAGE_UP = "\x1b[5~";
constexpr int QUIET_MS = 30;
constexpr int PATIENCE_MS = 10000;

// A folder with Kx.Set and "text.txt": `lines` numbered lines, then zeros up to
// `size` bytes as a sparse tail the editor never needs to read.
class TextFolder : public BenchFolder {
public:
    TextFolder(int lines, std::uintmax_t size) {
        std::ofstream(path() / "Kx.Set", std::ios::binary) << SETTINGS;
        std::ofstream text(path() / "text.txt", std::ios::binary);
        for (int i = 1; i <= lines; ++i) text << "line " << i << " of the benchmark text\r\n";
        text.close();
        if (size > fs::file_size(path() / "text.txt")) fs::resize_file(path() / "text.txt", size);
    }
};

// edkx on an 80x25 pseudo-terminal, started in `folder`.
class EditorOnPty : public PtySession {
public:
    explicit EditorOnPty(const fs::path& folder) : PtySession(kx::bench::programFolder() / "edkx", folder) {}

    // Reads what arrives until the terminal has been quiet for a moment; the
    // wait for the first bytes goes to `firstBytes` when given.
    std::string readUntilQuiet(std::chrono::duration<double>* firstBytes = nullptr) {
        std::string seen;
        const auto start = std::chrono::steady_clock::now();
        if (readSome(seen, PATIENCE_MS) <= 0) return seen;
        if (firstBytes) *firstBytes = std::chrono::steady_clock::now() - start;
        while (readSome(seen, QUIET_MS) > 0) {
        }
        return seen;
    }

    // Escape ends the editor; a long file is not written.
    void quit() {
        send("\x1b");
        waitForEnd(PATIENCE_MS);
    }
};

// Choice 2, the name, Enter, until the help rows are on the screen.
void openTheText(EditorOnPty& editor) {
    editor.readUntil("Press Choice Number");
    editor.send("2");
    editor.send("text.txt\r");
    editor.readUntil(EDITING_SCREEN);
}

void startToEditingScreen(benchmark::State& state, int lines, std::uintmax_t size) {
    TextFolder folder(lines, size);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        EditorOnPty editor(folder.path());
        openTheText(editor);
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        editor.quit();
    }
}
BENCHMARK_CAPTURE(startToEditingScreen, file_of_2001_lines, 2001, 0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startToEditingScreen, file_of_1_GB, 3000, std::uintmax_t{1} << 30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bytes the terminal receives for `key`, timed from the key to the first of
// them; `back` undoes the key between iterations.
void bytesForKey(benchmark::State& state, const std::string& key, const std::string& back) {
    TextFolder folder(2001, 0);
    EditorOnPty editor(folder.path());
    openTheText(editor);
    editor.readUntilQuiet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::chrono::duration<double> latency{};
        editor.send(key);
        bytes += editor.readUntilQuiet(&latency).size();
        state.SetIterationTime(latency.count());
        editor.send(back);
        editor.readUntilQuiet();
    }
    state.counters["terminal_bytes_per_key"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    editor.quit();
}
BENCHMARK_CAPTURE(bytesForKey, down, DOWN, UP)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bytesForKey, page_down, PAGE_DOWN, PAGE_UP)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
