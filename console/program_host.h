#pragma once
// The one place that catches: runs a program, prints the error report of a
// RunError (or of any other failure), and ends the program cleanly either way.
#include <functional>

#include "console/console.h"

namespace kx {

// Returns the process exit status: 0 after endProgram, 1 after an error stop,
// whose plain words (error_words.h) go to `errorWords` when given. Running
// short of memory is error 7; any other exception is error 51, never an abort.
int hostProgram(Console& console, const std::function<void(Console&)>& program, Text* errorWords = nullptr);

}  // namespace kx
