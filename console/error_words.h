#pragma once
// Error stops in plain words, for the line a user reads on standard error
// after the error report (which shows only the code).
#include "console/run_error.h"
#include "console/text.h"

namespace kx {

// What an error code stands for: "file not found" for 53.
Text errorReason(int code);

// The error's own words, else its code and reason: "error 5: illegal function call".
Text plainErrorWords(const RunError& error);

// The error code of a failed system call's error number; a missing entry
// is "file not found" (the file layer tells a missing folder from it).
int systemErrorCode(int osError);

// The words for a failure on a named file: "notes.txt: file not found".
Text fileErrorWords(const Text& path, int code);

// What a system error number says, for a text that could not be opened,
// read or written: "not found" for ENOENT, the system's own words for one
// without words of ours.
Text systemErrorWords(int osError);

}  // namespace kx
