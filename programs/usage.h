#pragma once
// The two arguments a program answers without starting on the terminal:
// --help (or -h) and --version. Any other argument is ignored.
#include <optional>
#include <string_view>

namespace kx {

struct ProgramUsage {
    std::string_view name;     // "kovex"
    std::string_view purpose;  // one line on what the program is
    std::string_view manual;   // its manual page: "kovex(1)"
};

// Writes the usage or the version to standard output for such an argument
// and returns the exit status (0); nothing for a program that is to run.
std::optional<int> answerUsageRequest(int argc, char** argv, const ProgramUsage& usage);

}  // namespace kx
