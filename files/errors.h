#pragma once
// The error codes of failed file operations, from the system's error numbers.
#include "console/run_error.h"
#include "console/text.h"

namespace kx {

// `path` tells a missing file (53) from a missing directory part (76).
int fileErrorCode(int osError, const Text& path);
// The failure on `path` that `osError` tells: its code, and plain words that
// say what the system error number says (systemErrorReason). `note` goes
// with the error report (RunError::note).
RunError fileError(int osError, const Text& path, Where where, Text note = {});
[[noreturn]] void raiseFileError(int osError, const Text& path, Where where, Text note = {});
// 75 for a file that is there but never opened, for `reason`.
[[noreturn]] void raiseRefusedFile(const Text& path, const Text& reason, Where where);

}  // namespace kx
