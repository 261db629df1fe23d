/*
 * Answers a help or version request, judged by the first argument alone, or returns nothing so
 * that the caller starts its program.
 */
#include "programs/usage.h"

#include <cstdio>

namespace kx {

std::optional<int> answerUsageRequest(int argc, char** argv, const ProgramUsage& usage) {
    if (argc < 2) return std::nullopt;
    const std::string_view argument = argv[1];
    // A string_view need not end in a NUL, so its length, as an int, goes to "%.*s".
    const int name = static_cast<int>(usage.name.size());
    if (argument == "--version") {
        std::printf("%.*s (KOVEX) %s\n", name, usage.name.data(), KX_VERSION);
    } else if (argument == "--help" || argument == "-h") {
        std::printf("Usage: %.*s [--help | --version]\n%.*s\n"
                    "It runs full screen on the terminal, in the folder that holds Kx.Set.\n"
                    "See %.*s.\n",
                    name, usage.name.data(), static_cast<int>(usage.purpose.size()), usage.purpose.data(),
                    static_cast<int>(usage.manual.size()), usage.manual.data());
    } else {
        return std::nullopt;
    }
    // The flush brings out a failed write, which gives status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kx
