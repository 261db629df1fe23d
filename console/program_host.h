#pragma once
// The one place that catches: runs a program, prints the error report of a
// RunError, and ends the program cleanly either way.
#include <functional>

#include "console/console.h"

namespace kx {

// Returns the process exit status: 0 after endProgram, 1 after an error stop.
int hostProgram(Console& console, const std::function<void(Console&)>& program);

}  // namespace kx
