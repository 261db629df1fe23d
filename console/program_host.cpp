/*
 * Runs a program and turns each way it can end into an exit status. A normal end finishes the
 * console; an error stop drops the open files, prints a report and hands back its words; a lost
 * terminal drops the files and flushes without a report.
 */
#include "console/program_host.h"

#include <exception>
#include <new>

#include "console/error_words.h"

namespace kx {

namespace {

constexpr int ERROR_STATUS = 1;
constexpr int SIGNAL_STATUS_BASE = 128;
constexpr int UNKNOWN_LOCATION = 0;

// No partial output survives; a failure while reporting ends the report.
int reportError(Console& console, const RunError& error, Text* errorWords) {
    // Done before the report, so a failure in printing cannot leave output files open.
    console.abandonFiles();
    try {
        console.printErrorReport(error);
    } catch (const RunError&) {
    } catch (const std::exception&) {
    }
    if (errorWords) *errorWords = plainErrorWords(error);
    return ERROR_STATUS;
}

int runHosted(Console& console, const std::function<void(Console&)>& program) {
    try {
        program(console);
    } catch (const ProgramEnd&) {
    }
    // Still inside hostProgram's try block, so an error raised while finishing is reported like
    // one from the program.
    console.finish();
    return 0;
}

}  // namespace

int hostProgram(Console& console, const std::function<void(Console&)>& program, Text* errorWords) {
    try {
        return runHosted(console, program);
    } catch (const RunError& error) {
        return reportError(console, error, errorWords);
    } catch (const TerminalLost& lost) {
        console.abandonFiles();
        try {
            console.flush();
        } catch (const RunError&) {
        }
        // SIGHUP (1) gives 129 and SIGTERM (15) gives 143.
        return SIGNAL_STATUS_BASE + lost.signal;
    } catch (const std::bad_alloc&) {
        // This handler must precede the std::exception one, which would also match bad_alloc and
        // report error 51.
        return reportError(console, RunError{OUT_OF_MEMORY, UNKNOWN_LOCATION}, errorWords);
    } catch (const std::exception& failure) {
        const RunError internal{INTERNAL_ERROR, UNKNOWN_LOCATION, {}, errorReason(INTERNAL_ERROR) + ": " + failure.what()};
        return reportError(console, internal, errorWords);
    }
}

}  // namespace kx
