// Bytes per key: what the editor writes for one key, beside the fewest bytes
// that change the terminal's screen the same way (minimal_update.h).
#include "bench/suite/measurements.h"
#include "bench/suite/minimal_update.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr double MOST_TIMES_MINIMUM = 2;
constexpr std::size_t MOST_DOWN_BYTES = 150;

struct KeyBytes {
    double written;
    double minimum;
    UpdateCost change;  // the last press's: the same screens every time
};

// `key` and then `back`, which undoes it, KEY_REPEATS times.
KeyBytes bytesFor(WatchedProgram& editor, const std::string& key, const std::string& back) {
    std::vector<double> written, minimum;
    UpdateCost change;
    for (int i = 0; i < KEY_REPEATS; ++i) {
        const VtScreen before = editor.screen();
        editor.send(key);
        written.push_back(static_cast<double>(editor.settle(KEY_QUIET_MS).bytes.size()));
        change = minimalUpdate(before, editor.screen());
        minimum.push_back(static_cast<double>(change.bytes));
        editor.send(back);
        editor.settle(KEY_QUIET_MS);
    }
    return {median(written), median(minimum), change};
}

std::string againstMinimum(const KeyBytes& b) {
    return format("%.0f B; minimum %.0f B for %d cells in %d runs (%.2f×)", b.written, b.minimum,
                  b.change.changedCells, b.change.runs, b.written / b.minimum);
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
