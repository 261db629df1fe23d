#pragma once
// A whole file written through the console's file operations, as an output
// file of the file layer: private temporaries, the old file's identity kept.
#include <string>

#include "console/console.h"

namespace kx {

// The output file number the writers use.
inline constexpr int OUTPUT_FILE = 5;

// Writes `bytes` as file `name` (code page 437 form); throws RunError.
void writeWholeFile(Console& console, const Text& name, const std::string& bytes);

// Writes `bytes` to the open output file OUTPUT_FILE, in pieces the console takes.
void writeBytes(Console& console, const std::string& bytes);

}  // namespace kx
