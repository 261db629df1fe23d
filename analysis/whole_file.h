#pragma once
// A whole file written through the console's file operations, as an output
// file of the file layer: private temporaries, the old file's identity kept.
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace kx {

// The output file number the writers use.
inline constexpr int OUTPUT_FILE = 5;

// Makes the bytes of a file into the sink it is given, as many times as it is
// called (a rescue copy takes them again), so that they need not be held.
using FileBytes = std::function<void(const std::function<void(std::string_view)>& sink)>;

// Writes the bytes `made` makes as file `name` (code page 437 form); throws RunError.
void writeWholeFile(Console& console, const Text& name, const FileBytes& made);

// Writes the bytes `made` makes to the open output file OUTPUT_FILE, in pieces the console takes.
void writeBytes(Console& console, const FileBytes& made);

}  // namespace kx
