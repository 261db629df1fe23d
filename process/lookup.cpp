#include "process/lookup.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "console/run_error.h"
#include "host/name_case.h"

namespace fs = std::filesystem;

namespace kx {
namespace {

constexpr std::string_view OPTIONS_MODULE = "pthkx.tbc";
constexpr const char* OPTIONS_PROGRAM = "pthkx";

bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool isExecutableFile(const fs::path& path) { return isFile(path) && ::access(path.c_str(), X_OK) == 0; }

// The first file that may be run; failing that, the first that exists, so
// that its exec reports the refusal (error 75) rather than a missing file.
class Candidates {
public:
    void consider(const fs::path& path) {
        if (isExecutableFile(path)) {
            if (!runnable_) runnable_ = path.string();
        } else if (isFile(path) && !refused_) {
            refused_ = path.string();
        }
    }
    bool decided() const { return runnable_.has_value(); }
    std::optional<std::string> best() const { return runnable_ ? runnable_ : refused_; }

private:
    std::optional<std::string> runnable_, refused_;
};

void considerIn(Candidates& candidates, const std::string& dir, const Text& name) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (sameNameIgnoringCase(it->path().filename().string(), name)) candidates.consider(it->path());
}

}  // namespace

std::string programDirectory() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path().string() : self.parent_path().string();
}

bool isOptionsModule(const Text& moduleName) { return sameNameIgnoringCase(moduleName, OPTIONS_MODULE); }

std::string programName() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "kovex" : self.filename().string();
}

std::optional<std::string> findModule(const Text& moduleName, const std::string& programDir,
                                      const std::string& currentDir, const std::string& localDir) {
    if (moduleName.empty() || moduleName.find('/') != Text::npos) return std::nullopt;
    Candidates candidates;
    if (isOptionsModule(moduleName)) {
        candidates.consider(fs::path(programDir) / OPTIONS_PROGRAM);
        return candidates.best();
    }
    for (const std::string* dir : {&programDir, &localDir, &currentDir})
        if (!candidates.decided()) considerIn(candidates, *dir, moduleName);
    return candidates.best();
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
    Candidates candidates;
    for (bool more = true; more && !candidates.decided();) {
        auto colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        candidates.consider(fs::path(dir.empty() ? "." : std::string(dir)) / name);
        more = colon != std::string_view::npos;
        if (more) dirs.remove_prefix(colon + 1);
    }
    return candidates.best();
}

int processErrorCode(int error) {
    switch (error) {
    case ENOMEM: case E2BIG: case EAGAIN: return OUT_OF_MEMORY;
    case EACCES: case EPERM: return ACCESS_DENIED;
    default: return FILE_NOT_FOUND;
    }
}

}  // namespace kx
