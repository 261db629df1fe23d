#pragma once
// Wires the layers for a program on the real terminal: raw mode, renderer,
// key reader, signals, files, process services; restores the terminal on every way out.
#include <functional>
#include <string>

#include "console/console.h"

namespace kx {

// Returns the process exit status. The suite's own programs are those of
// `programDir`: the folder of the running program, or a test's.
int runOnTerminal(const std::function<void(Console&)>& program);
int runOnTerminal(const std::function<void(Console&)>& program, const std::string& programDir);

}  // namespace kx
