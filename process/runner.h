#pragma once
// The real ProcessServices: transfer replaces this process (exec), a child
// command runs under the command interpreter and is waited for.
#include <functional>
#include <string>
#include <vector>

#include "console/process_services.h"
#include "process/lookup.h"
#include "process/program_file.h"

namespace kx {

// What the terminal does around leaving this program: `leave` shows the
// screen and hands the shell's modes back (`cleared`: and clears the
// terminal for a command's output), `back` takes raw mode again.
// `handOn`, for the suite's own programs, shows the screen and keeps raw mode;
// it returns the terminal's state for the program to take over.
struct TerminalHandover {
    std::function<void(bool cleared)> leave;
    std::function<void()> back;
    std::function<Text()> handOn;
};

class ProcessRunner : public ProcessServices {
public:
    // `programDir` is where the suite's programs are (first on a child's PATH);
    // `localDir`, the host's module folder.
    ProcessRunner(TerminalHandover handover, std::string programDir,
                  std::string localDir = LOCAL_MODULE_DIRECTORY);

    [[noreturn]] void transfer(const Text& moduleName, const Text& screenState, Where where) override;
    // Returns once the child has ended: whether it failed.
    bool runChild(const Text& command, Where where) override;
    // An interpreter whose base name is known learns EXIT (dos_shell.h).
    bool runDosShell(Where where) override;

private:
    struct ChildEnd {
        int execError = 0;  // the exec's errno; 0 once the child ran
        int forkError = 0;  // fork's or pipe's errno
        int status = 0;     // its wait status
    };
    [[noreturn]] void raiseMissingModule(const Text& moduleName, Where where) const;
    bool runInterpreter(const Text& command, bool dosShell, Where where);
    ChildEnd forkExecWait(const ProgramFile& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment);

    TerminalHandover handover_;
    std::string programDir_;
    std::string localDir_;
};

}  // namespace kx
