#pragma once
// The error codes of failed file operations, from the system's error numbers.
#include "console/run_error.h"
#include "console/text.h"

namespace kx {

// `path` tells a missing file (53) from a missing directory part (76).
int fileErrorCode(int osError, const Text& path);
// `note` goes with the error report (RunError::note).
[[noreturn]] void raiseFileError(int osError, const Text& path, Where where, Text note = {});

}  // namespace kx
