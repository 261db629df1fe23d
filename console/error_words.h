#pragma once
// Error stops in plain words, for the line a user reads on standard error
// after the error report (which shows only the code).
#include "console/run_error.h"
#include "console/text.h"

namespace kx {

// What an error code stands for: "file not found" for 53.
Text errorReason(int code);

// What a system error number says of a failure on a file, where it says more
// than the error code it gives: "is a folder" for EISDIR, "permission denied"
// for EACCES; else the code's reason.
Text systemErrorReason(int osError, int code);

// Why a file that is there is never opened.
inline const Text NOT_A_REGULAR_FILE = "not a regular file";
// An entry another user may have planted: "owned by uid 2002 in a folder
// others may write".
Text plantedReason(unsigned owner);

// The error's own words, else its code and reason: "error 5: illegal function call".
Text plainErrorWords(const RunError& error);

// The reason alone of a failure on a file: its words after the file's name
// ("is a folder" of "out.tsv: is a folder"), else its code's reason.
Text fileErrorReason(const RunError& error);

// The error code of a failed system call's error number; a missing entry
// is "file not found" (the file layer tells a missing folder from it).
int systemErrorCode(int osError);

// The words for a failure on a named file: "notes.txt: file not found".
Text fileErrorWords(const Text& path, int code);
Text fileErrorWords(const Text& path, const Text& reason);

// No temporary file could be made in `folder` (system error number
// `osError`): "cannot make a temporary file in /nonexistent: no such folder".
RunError temporaryFileError(const Text& folder, int osError, int location);

// What a system error number says, for a text that could not be opened,
// read or written: "not found" for ENOENT, the system's own words for one
// without words of ours.
Text systemErrorWords(int osError);

}  // namespace kx
