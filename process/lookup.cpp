#include "process/lookup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "console/run_error.h"

namespace fs = std::filesystem;

namespace kx {
namespace {

constexpr std::string_view OPTIONS_MODULE = "pthkx.tbc";
constexpr const char* OPTIONS_PROGRAM = "pthkx";

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool isExecutableFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findIn(const std::string& dir, const Text& name) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (sameIgnoringCase(it->path().filename().string(), name) && isExecutableFile(it->path()))
            return it->path().string();
    return std::nullopt;
}

}  // namespace

std::string programDirectory() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path().string() : self.parent_path().string();
}

std::string programName() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "kovex" : self.filename().string();
}

std::optional<std::string> findModule(const Text& moduleName, const std::string& programDir,
                                      const std::string& currentDir, const std::string& localDir) {
    if (moduleName.empty() || moduleName.find('/') != Text::npos) return std::nullopt;
    if (sameIgnoringCase(moduleName, OPTIONS_MODULE)) {
        fs::path options = fs::path(programDir) / OPTIONS_PROGRAM;
        if (isExecutableFile(options)) return options.string();
        return std::nullopt;
    }
    if (auto found = findIn(programDir, moduleName)) return found;
    if (auto found = findIn(localDir, moduleName)) return found;
    return findIn(currentDir, moduleName);
}

std::string chooseInterpreter(const char* comspec, const char* shell) {
    if (comspec && *comspec) return comspec;
    if (shell && *shell) return shell;
    return "/bin/sh";
}

std::vector<std::string> childArguments(const std::string& interpreter, const Text& command) {
    if (command.empty()) return {interpreter};
    return {interpreter, "-c", command};
}

std::vector<std::string> childEnvironment(char** environment, const std::string& programDir) {
    std::vector<std::string> result;
    std::string path = "PATH=" + programDir;
    bool hadPath = false;
    for (char** entry = environment; entry && *entry; ++entry) {
        std::string_view variable(*entry);
        if (variable.starts_with("PATH=")) {
            hadPath = true;
            result.push_back(path + ':' + std::string(variable.substr(5)));
        } else {
            result.emplace_back(variable);
        }
    }
    if (!hadPath) result.push_back(path + ":/usr/local/bin:/usr/bin:/bin");
    return result;
}

std::optional<std::string> resolveExecutable(const std::string& name, const char* path) {
    if (name.find('/') != std::string::npos) return name;
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    for (;;) {
        auto colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        fs::path candidate = fs::path(dir.empty() ? "." : std::string(dir)) / name;
        if (isExecutableFile(candidate)) return candidate.string();
        if (colon == std::string_view::npos) return std::nullopt;
        dirs.remove_prefix(colon + 1);
    }
}

int processErrorCode(int error) {
    switch (error) {
    case ENOMEM: case E2BIG: case EAGAIN: return OUT_OF_MEMORY;
    case EACCES: case EPERM: return ACCESS_DENIED;
    default: return FILE_NOT_FOUND;
    }
}

}  // namespace kx
