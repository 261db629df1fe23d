// Start-up: from the moment before the program is started to the last byte of
// its first complete frame, every program in turn in each round so that they
// share the machine's state.
#include <functional>
#include <map>

#include "bench/suite/measurements.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr int ROUNDS = 11;
constexpr int VIM_LAST_ROW = 24;  // the text rows above vim's message line

// The time to the frame `show` reads, after which `end` stops the program.
struct Start {
    std::vector<std::string> command;
    std::function<Output(WatchedProgram&)> show;
    std::string endKeys;
};

double startOnce(const BenchTexts& texts, const Start& start) {
    WatchedProgram program(start.command, texts.path());
    const Output frame = start.show(program);
    program.end(start.endKeys);
    return millisecondsBetween(program.started(), frame.lastByte);
}

std::function<Output(WatchedProgram&)> untilText(const std::string& text) {
    return [text](WatchedProgram& p) { return p.awaitText(text, FRAME_QUIET_MS); };
}

std::function<Output(WatchedProgram&)> editingScreenOf(const std::string& file) {
    return [file](WatchedProgram& p) { return openText(p, file); };
}

std::string timeAgainst(double ms, double reference, const char* referenceName) {
    return format("%.2f ms = %.2f× %s", ms, ms / reference, referenceName);
}

}  // namespace

void measureStartUp(const BenchTexts& texts, ResultTable& table) {
    // The files are longer than the editor's 2000 lines, so Escape ends it without writing.
    const std::map<std::string, Start> starts{
        {"vim", {vimCommand(TEXT_2001_LINES), untilText(numberedLine(VIM_LAST_ROW)), ":qa!\r"}},
        {"kovex", {kovexCommand(), untilText(TITLE_SCREEN), keys::CTRL_Q}},
        {"menu", {editorCommand(), untilText(EDIT_MENU), keys::CTRL_Q}},
        {"2001", {editorCommand(), editingScreenOf(TEXT_2001_LINES), keys::ESCAPE}},
        {"100MB", {editorCommand(), editingScreenOf(TEXT_100_MB), keys::ESCAPE}},
        {"1GB", {editorCommand(), editingScreenOf(TEXT_1_GB), keys::ESCAPE}},
    };
    std::map<std::string, std::vector<double>> samples;
    for (int round = 0; round < ROUNDS; ++round)
        for (const auto& [name, start] : starts) samples[name].push_back(startOnce(texts, start));
    std::map<std::string, double> ms;
    for (const auto& [name, values] : samples) ms[name] = median(values);

    const double vim = ms["vim"];
    const std::string half = "< 0.5× vim";
    table.add({"vim -u NONE -N: start to first frame, 2001-line file", format("%.2f ms", vim), "", {}});
    table.add({"kovex: start to first frame (title screen)", timeAgainst(ms["kovex"], vim, "vim"), half,
               ms["kovex"] < vim / 2});
    table.add({"edkx: start to first frame (EDIT MENU)", timeAgainst(ms["menu"], vim, "vim"), half,
               ms["menu"] < vim / 2});
    table.add({"edkx: start to editing screen, 2001-line file (keys sent at once)",
               timeAgainst(ms["2001"], vim, "vim"), half, ms["2001"] < vim / 2});
    table.add({"edkx: start to editing screen, 100 MB file", timeAgainst(ms["100MB"], ms["2001"], "2001 lines"), "",
               {}});
    table.add({"edkx: start to editing screen, 1 GB file (sparse after 3000 lines)",
               timeAgainst(ms["1GB"], ms["2001"], "2001 lines"), "< 1.5× 2001 lines", ms["1GB"] < 1.5 * ms["2001"]});
}

}  // namespace kx::bench
