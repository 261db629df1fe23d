/*
 * Works out which file a transfer or child command runs, and with which arguments and environment.
 * The module search over folders and the command search over PATH both offer paths to a Candidates
 * object in order of preference and take its best. programDirectory gives the folder that the
 * suite's own programs are looked up in, and commandProgram reads PATH from a list of the form
 * childEnvironment builds.
 */
#include "process/lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "console/name_case.h"
#include "host/proc_link.h"

namespace fs = std::filesystem;

namespace kx {
namespace {

// Names that always run the suite's own programs in the program folder.
struct OwnProgram {
    std::string_view moduleName;
    const char* program;
};
constexpr std::array OWN_PROGRAMS{OwnProgram{"pthkx.tbc", "pthkx"}, OwnProgram{"kovex.exe", "kovex"}};

constexpr std::array<std::string_view, 5> ANALYSIS_MODULES{"frmKx.tbc", "kwkkx.tbc", "cdeKx.TBC", "alfKx.tbc",
                                                           "FrqKx.tbc"};

// The error_code form makes a missing file or an unreachable folder count as false instead of
// throwing. Links are followed.
bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// The file test is needed because a folder that may be searched also passes X_OK.
bool isExecutableFile(const fs::path& path) { return isFile(path) && ::access(path.c_str(), X_OK) == 0; }

// The first file that may be run; failing that, the first that exists, so
// that its exec reports the refusal (error 75) rather than a missing file.
class Candidates {
public:
    // Only the first path of each kind is kept, so the order of the calls is the order of
    // preference.
    void consider(const fs::path& path) {
        if (isExecutableFile(path)) {
            if (!runnable_) runnable_ = path.string();
        } else if (isFile(path) && !refused_) {
            refused_ = path.string();
        }
    }
    // A refused file does not end the search, since a later folder may hold one that can be run.
    bool decided() const { return runnable_.has_value(); }
    std::optional<std::string> best() const { return runnable_ ? runnable_ : refused_; }

private:
    std::optional<std::string> runnable_, refused_;
};

// The folder is listed rather than asked for the name, because letter case is ignored in the
// comparison. A folder that cannot be listed adds no candidate; of two names that differ only in
// case, the one listed first is considered first.
void considerIn(Candidates& candidates, const std::string& dir, const Text& name) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (sameNameIgnoringCase(it->path().filename().string(), name)) candidates.consider(it->path());
}

const OwnProgram* ownProgramFor(const Text& moduleName) {
    for (const auto& own : OWN_PROGRAMS)
        if (sameNameIgnoringCase(moduleName, own.moduleName)) return &own;
    return nullptr;
}

// Compares device and inode, so a link or another spelling of the same folder counts as equal.
// When either folder cannot be examined the answer is false.
bool sameFolder(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// This program's file, also when an upgrade has replaced it since it started.
std::optional<fs::path> ownFile() {
    auto self = procLinkPath("/proc/self/exe");
    if (!self) return std::nullopt;
    return fs::path(*self);
}

}  // namespace

std::string programDirectory() {
    auto self = ownFile();
    return self ? self->parent_path().string() : CURRENT_DIRECTORY;
}

std::vector<std::string> moduleFolders(const std::string& programDir, const std::string& currentDir,
                                       const std::string& localDir) {
    std::vector<std::string> folders{localDir};
    if (!sameFolder(programDir, localDir)) folders.push_back(programDir);
    // Added without a comparison: a repeated folder only means a second look, as Candidates keeps
    // the earlier find.
    folders.push_back(currentDir);
    return folders;
}

bool isAnalysisModule(const Text& moduleName) {
    return std::any_of(ANALYSIS_MODULES.begin(), ANALYSIS_MODULES.end(),
                       [&](std::string_view name) { return sameNameIgnoringCase(moduleName, name); });
}

std::string programName() {
    auto self = ownFile();
    return self ? self->filename().string() : "kovex";
}

std::optional<std::string> findModule(const Text& moduleName, const std::string& programDir,
                                      const std::string& currentDir, const std::string& localDir) {
    Candidates candidates;
    // The suite's own names are settled here and never reach the folder search: "PTHKX.TBC" gives
    // the file pthkx in programDir or nothing, whatever the other folders hold.
    if (const OwnProgram* own = ownProgramFor(moduleName)) {
        candidates.consider(fs::path(programDir) / own->program);
        return candidates.best();
    }
    if (!isAnalysisModule(moduleName)) return std::nullopt;
    // Once an executable is found the remaining folders are skipped. A file in localDir that may
    // not be run still gives way to an executable one in programDir.
    for (const std::string& dir : moduleFolders(programDir, currentDir, localDir))
        if (!candidates.decided()) considerIn(candidates, dir, moduleName);
    return candidates.best();
}

std::string chooseInterpreter(const char* comspec, const char* shell) {
    // A variable that is set but empty is passed over like one that is not set.
    if (comspec && *comspec) return comspec;
    if (shell && *shell) return shell;
    return "/bin/sh";
}

std::vector<std::string> childArguments(const std::string& interpreter, const Text& command) {
    if (command.empty()) return {interpreter};
    // The command stays one argument, so splitting and quoting are left to the interpreter.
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
            // substr(5) drops "PATH=": with programDir /opt/kx, "PATH=/usr/bin" becomes
            // "PATH=/opt/kx:/usr/bin".
            result.push_back(path + ':' + std::string(variable.substr(5)));
        } else {
            result.emplace_back(variable);
        }
    }
    // Without a PATH of its own the child would find nothing but programDir, so the usual system
    // folders are added.
    if (!hadPath) result.push_back(path + ":/usr/local/bin:/usr/bin:/bin");
    return result;
}

std::optional<std::string> resolveExecutable(const std::string& name, const char* path) {
    // A name with a slash is returned as it stands, without a look at whether the file exists.
    if (name.find('/') != std::string::npos) return name;
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    Candidates candidates;
    // Takes one colon-separated part per round; `more` turns false with the last, so "/a:/b" gives
    // two rounds. An empty part stands for the current folder.
    for (bool more = true; more && !candidates.decided();) {
        auto colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        candidates.consider(fs::path(dir.empty() ? "." : std::string(dir)) / name);
        more = colon != std::string_view::npos;
        if (more) dirs.remove_prefix(colon + 1);
    }
    return candidates.best();
}

std::optional<std::string> commandProgram(const Text& command, const std::vector<std::string>& environment) {
    const auto start = command.find_first_not_of(" \t");
    if (start == Text::npos) return std::nullopt;
    // For "  vi notes.txt" start is 2 and the next blank is at 4, so the word is "vi". With no
    // blank after the word the length is huge, and substr cuts it to the end of the text.
    const std::string word = command.substr(start, command.find_first_of(" \t", start) - start);
    auto path = std::find_if(environment.begin(), environment.end(),
                             [](const std::string& entry) { return entry.starts_with("PATH="); });
    return resolveExecutable(word, path == environment.end() ? nullptr : path->c_str() + 5);
}

}  // namespace kx
