#include "console/program_host.h"

namespace kx {

namespace {

constexpr int ERROR_STATUS = 1;
constexpr int SIGNAL_STATUS_BASE = 128;

// No partial output survives; a failure while reporting ends the report.
int reportError(Console& console, const RunError& error) {
    console.abandonFiles();
    try {
        console.printErrorReport(error);
    } catch (const RunError&) {
    }
    return ERROR_STATUS;
}

}  // namespace

int hostProgram(Console& console, const std::function<void(Console&)>& program) {
    try {
        try {
            program(console);
        } catch (const ProgramEnd&) {
        }
        console.finish();
        return 0;
    } catch (const RunError& error) {
        return reportError(console, error);
    } catch (const TerminalLost& lost) {
        console.abandonFiles();
        try {
            console.flush();
        } catch (const RunError&) {
        }
        return SIGNAL_STATUS_BASE + lost.signal;
    }
}

}  // namespace kx
