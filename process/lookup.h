#pragma once
// Where transfers and child commands find what they run. No process is started here.
#include <optional>
#include <string>
#include <vector>

#include "console/text.h"

namespace kx {

// The directory of the running program (from /proc/self/exe), so that it is
// found through any link to the program.
std::string programDirectory();

// The name of the suite's own options program, "pthkx.tbc", in any case.
bool isOptionsModule(const Text& moduleName);

// The running program's file name (from /proc/self/exe), "kovex" when unknown.
std::string programName();

// The folder for the host's own analysis modules: the program folder of an
// installed suite belongs to the package manager.
inline constexpr const char* LOCAL_MODULE_DIRECTORY = "/usr/local/lib/kovex";

// The program that a module file name runs: "pthkx.tbc" is the suite's own
// pthkx in `programDir`; any other name is an executable file of that name,
// letter case ignored, in `programDir`, then in `localDir`, then in
// `currentDir`. Where none may be run, a file that exists is still found, for
// its exec to refuse.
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

// The error code for a failed exec or fork: 53 missing, 7 out of memory, 75 refused.
int processErrorCode(int error);

}  // namespace kx
