#pragma once
// The one failure type of the suite: an error code and the place that failed.
#include <source_location>
#include <string>

namespace kx {

enum ErrorCode : int {
    ILLEGAL_FUNCTION_CALL = 5,
    OVERFLOW_ERROR = 6,
    OUT_OF_MEMORY = 7,
    STRING_TOO_LONG = 15,
    INTERNAL_ERROR = 51,
    BAD_FILE_NUMBER = 52,
    FILE_NOT_FOUND = 53,
    BAD_FILE_MODE = 54,
    FILE_ALREADY_OPEN = 55,
    DISK_FULL = 61,
    INPUT_PAST_END = 62,
    BAD_FILE_NAME = 64,
    TOO_MANY_FILES = 67,
    DISK_WRITE_PROTECTED = 70,
    DRIVE_NOT_READY = 71,
    DISK_MEDIA_ERROR = 72,
    ACCESS_DENIED = 75,
    PATH_NOT_FOUND = 76,
};

// Thrown by every failing console operation; caught only by the program host,
// which prints the error report. `location` is the source line of the failing
// call; `note`, where the code alone would mislead, is shown after the report.
// `words` says in plain words what failed and why, for the line written to
// standard error once the terminal is restored ("notes.txt: file not found").
// `rescued` names a rescue copy the failed operation already wrote.
struct RunError {
    int code;
    int location;
    std::string note{};
    std::string words{};
    std::string rescued{};
};

using Where = std::source_location;

[[noreturn]] inline void raiseError(int code, Where where = Where::current()) {
    throw RunError{code, static_cast<int>(where.line())};
}

// Unwinds to the program host when the program ends normally (endProgram).
struct ProgramEnd {};

}  // namespace kx
