// Transfers with keys arriving all through them: the program a transfer
// starts must live however the keys fall, the suite's own options program and
// a module alike. A loop of runs, since a lost race shows only now and then.
// kovex runs from a copy of the suite without its analysis modules, as the
// tests do: it finds a module in its own folder first, so the build's FORMAT
// would run in place of the module written beside the texts.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/suite/measurements.h"
#include "bench/suite/suite_programs.h"

namespace kx::bench {
namespace {

constexpr int TRANSFER_ROUNDS = 20;
constexpr int STREAMED_KEYS = 200;
constexpr auto KEY_GAP = std::chrono::microseconds(200);
const std::string MODULE_SHOWS = "format module running";

struct Transfer {
    const char* what;
    std::string command;  // the command key
    std::string shown;    // what the started program shows
    std::string endKeys;
};

void writeModule(const BenchTexts& texts) {
    const auto path = texts.path() / "frmkx.tbc";
    std::ofstream(path) << "#!/bin/sh\necho '" << MODULE_SHOWS << "'\nexec cat > /dev/null\n";
    ::chmod(path.c_str(), 0755);
}

// kovex and the options program, copied (a link would lead back to the
// build's program folder); the command that starts the copy of kovex.
std::vector<std::string> suiteWithoutModules(const BenchTexts& texts) {
    const std::filesystem::path folder = texts.path() / "suite";
    std::filesystem::create_directories(folder);
    for (const char* program : {"kovex", "pthkx"})
        std::filesystem::copy_file(programFolder() / program, folder / program,
                                   std::filesystem::copy_options::overwrite_existing);
    return {(folder / "kovex").string()};
}

bool livesThrough(const BenchTexts& texts, const std::vector<std::string>& kovex, const Transfer& transfer) {
    WatchedProgram program(kovex, texts.path());
    try {
        program.awaitText(TITLE_SCREEN, FRAME_QUIET_MS);
        program.send(transfer.command);
        for (int i = 0; i < STREAMED_KEYS; ++i) {
            program.send("x");
            std::this_thread::sleep_for(KEY_GAP);
        }
        program.awaitText(transfer.shown, FRAME_QUIET_MS);
        program.end(transfer.endKeys);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

void measureTransfers(const BenchTexts& texts, ResultTable& table) {
    writeModule(texts);
    const std::vector<std::string> kovex = suiteWithoutModules(texts);
    const Transfer transfers[] = {
        {"PATH with keys streaming: the options program lives", "\x10", "SET OPTIONS MENU", keys::ESCAPE},
        {"FORMAT with keys streaming: the module lives", "\x06", MODULE_SHOWS, "\r\x04"},
    };
    for (const auto& transfer : transfers) {
        int lived = 0;
        for (int round = 0; round < TRANSFER_ROUNDS; ++round) lived += livesThrough(texts, kovex, transfer);
        table.add({transfer.what, format("%d of %d runs", lived, TRANSFER_ROUNDS),
                   format("%d of %d", TRANSFER_ROUNDS, TRANSFER_ROUNDS), lived == TRANSFER_ROUNDS});
    }
}

}  // namespace kx::bench
