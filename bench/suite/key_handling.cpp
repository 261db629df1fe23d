// Key handling: the time from a key written to the pseudo-terminal to the last
// byte of the output it causes; and a burst of keys written at once, checked
// on the final screen.
#include <functional>

#include "bench/suite/measurements.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr int LATENCY_KEYS = 200;
constexpr double MOST_P99_MS = 2;
constexpr int BURST = 100;
constexpr int TEXT_ROWS = 16;
constexpr int FIRST_TEXT_ROW = 2;
constexpr int ECHO_ROW = 22;  // the search dialogue's echo of what was typed

std::string repeated(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Writes `keys` at once; returns the milliseconds to the last byte of the output.
double timeToLastByte(WatchedProgram& editor, const std::string& keys) {
    const auto sent = Clock::now();
    editor.send(keys);
    return millisecondsBetween(sent, editor.settle(KEY_QUIET_MS).lastByte);
}

void measureLatency(WatchedProgram& editor, ResultTable& table) {
    std::vector<double> ms;
    for (int i = 0; i < LATENCY_KEYS; ++i) ms.push_back(timeToLastByte(editor, i % 2 ? keys::UP : keys::DOWN));
    const double p99 = percentile(ms, 99);
    table.add({format("edkx key handling: key to end of output, %d keys (Down/Up)", LATENCY_KEYS),
               format("median %.3f ms, p99 %.3f ms", median(ms), p99), "p99 < 2 ms", p99 < MOST_P99_MS});
}

// A burst from `start` BURST_REPEATS times; `handled` reads the final screen.
void measureBurst(WatchedProgram& editor, ResultTable& table, const std::string& what, const std::string& start,
                  const std::string& keys, const std::function<bool(const VtScreen&)>& handled) {
    std::vector<double> ms;
    bool allHandled = true;
    for (int i = 0; i < BURST_REPEATS; ++i) {
        editor.send(start);
        editor.settle(FRAME_QUIET_MS);
        ms.push_back(timeToLastByte(editor, keys));
        allHandled = allHandled && handled(editor.screen());
    }
    table.add({what, format("%s, %.2f ms to the last byte", allHandled ? "all handled in order" : "keys lost", median(ms)),
               "no key lost", allHandled});
}

// From line 1, the Downs end on line BURST + 1, highlighted on the window's last row.
bool downsHandled(const VtScreen& s) {
    const int last = FIRST_TEXT_ROW + TEXT_ROWS - 1;
    return startsWith(s.rowText(last), numberedLine(BURST + 1) + ' ') &&
           startsWith(s.rowText(FIRST_TEXT_ROW), numberedLine(BURST + 2 - TEXT_ROWS) + ' ') &&
           s.cell(last, 1).attribute != s.cell(last - 1, 1).attribute;
}

std::string typedBurst() {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string typed;
    for (int i = 0; i < BURST; ++i) typed += alphabet[static_cast<std::size_t>(i) % alphabet.size()];
    return typed;
}

bool typingHandled(const VtScreen& s) {
    return startsWith(s.rowText(ECHO_ROW) + s.rowText(ECHO_ROW + 1), typedBurst() + ' ');
}

}  // namespace

void measureKeyHandling(const BenchTexts& texts, ResultTable& table) {
    WatchedProgram editor(editorCommand(), texts.path());
    openText(editor, TEXT_2001_LINES);
    measureLatency(editor, table);
    measureBurst(editor, table, format("edkx burst of %d Downs written at once", BURST), keys::HOME,
                 repeated(keys::DOWN, BURST), downsHandled);
    // Enter ends the dialogue of the burst before (and does nothing on the
    // editing screen); Right opens a fresh one.
    measureBurst(editor, table, format("edkx burst of %d characters typed at once into the search dialogue", BURST),
                 "\r" + keys::RIGHT, typedBurst(), typingHandled);
}

}  // namespace kx::bench
