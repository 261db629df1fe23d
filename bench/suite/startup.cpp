// Start-up: from the moment before the program is started to the last byte of
// its first complete frame, every program in turn in each round so that they
// share the machine's state. The analysis modules that were built are
// measured to their menu beside kovex's title screen.
#include <array>
#include <functional>

#include "bench/suite/measurements.h"
#include "bench/suite/statistics.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr int VIM_LAST_ROW = 24;  // the text rows above vim's message line
constexpr double MOST_OF_VIM = 0.5;
constexpr double MOST_OF_2001_LINES = 1.5;
constexpr double MOST_OF_KOVEX = 1.5;

// The time to the frame `show` reads, after which `endKeys` stop the program.
struct Start {
    std::vector<std::string> command;
    std::function<Output(WatchedProgram&)> show;
    std::string endKeys;
};

enum Started { VIM, KOVEX, MENU, LINES_2001, MB_100, GB_1, OPTIONS, STARTS };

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
    // The texts are longer than the editor's 2000 lines, so Escape ends it without writing.
    const std::array<Start, STARTS> starts{{
        {vimCommand(TEXT_2001_LINES), untilText(numberedLine(VIM_LAST_ROW)), ":qa!\r"},
        {kovexCommand(), untilText(TITLE_SCREEN), keys::CTRL_Q},
        {editorCommand(), untilText(EDIT_MENU), keys::CTRL_Q},
        {editorCommand(), editingScreenOf(TEXT_2001_LINES), keys::ESCAPE},
        {editorCommand(), editingScreenOf(TEXT_100_MB), keys::ESCAPE},
        {editorCommand(), editingScreenOf(TEXT_1_GB), keys::ESCAPE},
        {optionsCommand(), untilText(OPTIONS_MENU), keys::CTRL_Q},
    }};
    // Each module built, to its menu, which the engine must not delay.
    std::vector<Start> modules;
    std::vector<const Module*> measured;
    for (const Module& module : MODULES) {
        if (std::vector<std::string> command = builtCommand(module.program); !command.empty()) {
            modules.push_back({std::move(command), untilText(MODULE_MENU), keys::CTRL_Q});
            measured.push_back(&module);
        }
    }
    std::array<std::vector<double>, STARTS> samples;
    std::vector<std::vector<double>> moduleSamples(modules.size());
    for (int round = 0; round < START_ROUNDS; ++round) {
        for (int s = 0; s < STARTS; ++s) samples[s].push_back(startOnce(texts, starts[s]));
        for (std::size_t m = 0; m < modules.size(); ++m) moduleSamples[m].push_back(startOnce(texts, modules[m]));
    }
    std::array<double, STARTS> ms{};
    for (int s = 0; s < STARTS; ++s) ms[s] = median(samples[s]);

    const std::string half = "< 0.5× vim";
    auto againstVim = [&](const char* what, Started s) {
        table.add({what, timeAgainst(ms[s], ms[VIM], "vim"), half, ms[s] < MOST_OF_VIM * ms[VIM]});
    };
    table.add({"vim -u NONE -N: start to first frame, 2001-line file", format("%.2f ms", ms[VIM]), "", {}});
    againstVim("kovex: start to first frame (title screen)", KOVEX);
    againstVim("edkx: start to first frame (EDIT MENU)", MENU);
    againstVim("edkx: start to editing screen, 2001-line file (keys sent at once)", LINES_2001);
    table.add({"edkx: start to editing screen, 100 MB file", timeAgainst(ms[MB_100], ms[LINES_2001], "2001 lines"),
               "", {}});
    table.add({"edkx: start to editing screen, 1 GB file (sparse after 3000 lines)",
               timeAgainst(ms[GB_1], ms[LINES_2001], "2001 lines"), "< 1.5× 2001 lines",
               ms[GB_1] < MOST_OF_2001_LINES * ms[LINES_2001]});
    table.add({"pthkx: start to first frame (SET OPTIONS MENU)", timeAgainst(ms[OPTIONS], ms[VIM], "vim"), "", {}});
    for (std::size_t m = 0; m < modules.size(); ++m) {
        const double moduleMs = median(moduleSamples[m]);
        table.add({format("%s: start to first frame (%s menu)", measured[m]->program, measured[m]->title),
                   timeAgainst(moduleMs, ms[KOVEX], "kovex"), "< 1.5× kovex", moduleMs < MOST_OF_KOVEX * ms[KOVEX]});
    }
}

}  // namespace kx::bench
