#pragma once
// Wires the layers for a program on the real terminal: raw mode, renderer,
// key reader, signals, files, process services; restores the terminal on every way out.
#include <functional>

#include "console/console.h"

namespace kx {

// Returns the process exit status.
int runOnTerminal(const std::function<void(Console&)>& program);

}  // namespace kx
