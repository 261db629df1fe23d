#pragma once
// Runs the built kxtext, beside the test program, on arguments and input.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/headless.h"

namespace kx::test {

struct Ran {
    int status = -1;
    std::string out, err;
};

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `command` run by sh in the current folder, with `kxtext` the built one and
// `input` on standard input.
inline Ran runShell(const std::string& command, const std::string& input = "") {
    const std::string kxtext = std::filesystem::canonical("/proc/self/exe").parent_path() / "kxtext";
    writeFile("stdin.in", input);
    const std::string line = "KXTEXT=" + quoted(kxtext) + "; kxtext() { \"$KXTEXT\" \"$@\"; }; (" + command +
                             ") <stdin.in >stdout.out 2>stderr.out";
    const int raw = std::system(("sh -c " + quoted(line)).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile("stdout.out"), readFile("stderr.out")};
}

inline Ran runKxtext(const std::string& arguments, const std::string& input = "") {
    return runShell("kxtext " + arguments, input);
}

}  // namespace kx::test
