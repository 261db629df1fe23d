#pragma once
// Where transfers and child commands find what they run. No process is started here.
#include <optional>
#include <string>
#include <vector>

#include "console/text.h"

namespace kx {

// The directory of the running program (from /proc/self/exe), so that it is
// found through any link to the program; the current folder when unknown.
std::string programDirectory();

// The running program's file name (from /proc/self/exe), "kovex" when unknown.
std::string programName();

// The folder for the host's own analysis modules: the program folder of an
// installed suite belongs to the package manager.
inline constexpr const char* LOCAL_MODULE_DIRECTORY = "/usr/local/lib/kovex";

// The current folder, named so that a removed one lists nothing instead of failing.
inline constexpr const char* CURRENT_DIRECTORY = ".";

// The folders an analysis module is looked up in, in order: `localDir`, then
// `programDir` (once, where it is the same folder), then `currentDir`.
std::vector<std::string> moduleFolders(const std::string& programDir, const std::string& currentDir,
                                       const std::string& localDir = LOCAL_MODULE_DIRECTORY);

// Whether `moduleName` is one of the five analysis modules, looked up in moduleFolders.
bool isAnalysisModule(const Text& moduleName);

// The program that a module file name runs, letter case ignored: "pthkx.tbc"
// and "kovex.exe" are the suite's own pthkx and kovex in `programDir`; an
// analysis module is the first executable file of that name in
// moduleFolders; any other name runs nothing. Where none may
// be run, a file that exists is still found, for its exec to refuse.
std::optional<std::string> findModule(const Text& moduleName, const std::string& programDir,
                                      const std::string& currentDir,
                                      const std::string& localDir = LOCAL_MODULE_DIRECTORY);

// The command interpreter: COMSPEC when set, else SHELL, else /bin/sh.
std::string chooseInterpreter(const char* comspec, const char* shell);

// The interpreter's arguments: none for an empty command, else "-c" and the command.
std::vector<std::string> childArguments(const std::string& interpreter, const Text& command);

// `environment` with `programDir` first on PATH.
std::vector<std::string> childEnvironment(char** environment, const std::string& programDir);

// An interpreter named without a directory, looked up on `path` (an
// executable first, else one that exists); itself otherwise.
std::optional<std::string> resolveExecutable(const std::string& name, const char* path);

// The program that the first word of `command` (up to a blank) names, looked
// up as resolveExecutable does on the PATH of `environment`; nothing for an
// empty command.
std::optional<std::string> commandProgram(const Text& command, const std::vector<std::string>& environment);

}  // namespace kx
