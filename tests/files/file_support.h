#pragma once
// Small helpers for the file tests: error codes of failing calls and the
// names in a directory.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/run_error.h"

namespace kx::test {

// The code of the RunError `call` raises, or 0 when it succeeds.
inline int errorCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const RunError& error) {
        return error.code;
    }
    return 0;
}

// Every name in `directory`, hidden ones included, sorted.
inline std::vector<std::string> namesIn(const std::string& directory = ".") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kx::test
