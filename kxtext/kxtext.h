#pragma once
// kxtext: the analyses of the modules from the shell, as TSV on standard output.
#include <string>
#include <vector>

namespace kx {

// Runs kxtext with `arguments` (after the program name); the exit status.
int runKxtext(const std::vector<std::string>& arguments);

}  // namespace kx
