// Bytes per key: what the editor writes for one key, beside the fewest bytes
// that change the terminal's screen the same way (minimal_update.h).
#include "bench/suite/measurements.h"
#include "bench/suite/minimal_update.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr int REPEATS = 5;
constexpr double MOST_TIMES_MINIMUM = 2;
constexpr std::size_t MOST_DOWN_BYTES = 150;

struct KeyBytes {
    double written;
    double minimum;
};

// `key` and then `back`, which undoes it, REPEATS times.
KeyBytes bytesFor(WatchedProgram& editor, const std::string& key, const std::string& back) {
    std::vector<double> written, minimum;
    for (int i = 0; i < REPEATS; ++i) {
        const VtScreen before = editor.screen();
        editor.send(key);
        written.push_back(static_cast<double>(editor.settle(KEY_QUIET_MS).bytes.size()));
        minimum.push_back(static_cast<double>(minimalUpdate(before, editor.screen()).bytes));
        editor.send(back);
        editor.settle(KEY_QUIET_MS);
    }
    return {median(written), median(minimum)};
}

std::string againstMinimum(const KeyBytes& b) {
    return format("%.0f B; minimum %.0f B (%.2f×)", b.written, b.minimum, b.written / b.minimum);
}

}  // namespace

void measureKeyOutput(const BenchTexts& texts, ResultTable& table) {
    WatchedProgram editor(editorCommand(), texts.path());
    openText(editor, TEXT_2001_LINES);
    const KeyBytes down = bytesFor(editor, keys::DOWN, keys::UP);
    table.add({"edkx Down on the editing screen: bytes written", againstMinimum(down), "≤ 2× minimum, < 150 B",
               down.written <= MOST_TIMES_MINIMUM * down.minimum && down.written < MOST_DOWN_BYTES});
    table.add({"edkx PgDn: bytes written", againstMinimum(bytesFor(editor, keys::PAGE_DOWN, keys::PAGE_UP)), "", {}});
    table.add({"edkx End: bytes written", againstMinimum(bytesFor(editor, keys::END, keys::HOME)), "", {}});
    editor.send(keys::RIGHT);
    editor.awaitText(SEARCH_DIALOGUE, FRAME_QUIET_MS);
    table.add({"edkx one character typed in the search dialogue: bytes written",
               againstMinimum(bytesFor(editor, "l", keys::BACKSPACE)), "", {}});
}

}  // namespace kx::bench
