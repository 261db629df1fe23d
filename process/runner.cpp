/*
 * Runs other programs on behalf of the one on the terminal, either in place of this process
 * (transfer) or as a child that is waited for (runInterpreter). Both ways first resolve a path,
 * open it as a ProgramFile and check its owner, so that a refusal comes before the terminal is
 * touched. The terminal is then given up through the TerminalHandover callbacks and the exec
 * tried. After a failed exec or an ended child, back() takes the terminal again before any error
 * is raised.
 */
#include "process/runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "process/child_signals.h"
#include "process/dos_shell.h"
#include "process/exec.h"
#include "process/lookup.h"
#include "process/program_file.h"
#include "process/screen_handover.h"

extern char** environ;

namespace kx {
namespace {

// {CURRENT_DIRECTORY, "/opt/x"} gives "the current folder, /opt/x".
Text listOfFolders(const std::vector<std::string>& folders) {
    Text list;
    for (const auto& folder : folders)
        list += (list.empty() ? "" : ", ") + (folder == CURRENT_DIRECTORY ? Text("the current folder") : folder);
    return list;
}

// Runs in the forked child, so it makes a bare write, which is async-signal-safe.
void writeErrno(int fd, int error) noexcept {
    [[maybe_unused]] auto n = ::write(fd, &error, sizeof error);
}

// The exec's errno from the child's close-on-exec pipe; 0 when the exec worked.
int readErrno(int fd) {
    int error = 0;
    ssize_t n;
    while ((n = ::read(fd, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    // A good exec closes the last write end, so the read meets the end of file with 0 bytes; only
    // a whole int counts as an errno.
    return n == sizeof error ? error : 0;
}

int waitFor(pid_t child) {
    int status = 0;
    // Without the retry, an interrupted wait would leave the child unreaped and its status 0,
    // which reads as success.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Exit status 3 or a death by SIGTERM is a failure; a death by SIGINT or SIGQUIT (Ctrl+C, Ctrl+\)
// is not.
bool failed(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status) != 0;
    return WIFSIGNALED(status) && WTERMSIG(status) != SIGINT && WTERMSIG(status) != SIGQUIT;
}

}  // namespace

ProcessRunner::ProcessRunner(TerminalHandover handover, std::string programDir, std::string localDir)
    : handover_(std::move(handover)), programDir_(std::move(programDir)), localDir_(std::move(localDir)) {}

void ProcessRunner::transfer(const Text& moduleName, const Text& screenState, Where where) {
    auto found = findModule(moduleName, programDir_, CURRENT_DIRECTORY, localDir_);
    if (!found) raiseMissingModule(moduleName, where);
    const ProgramFile program = ProgramFile::open(*found, where);
    checkOwnerInCurrentFolder(program.walked(), *found, where);
    // Only the suite's own programs may see the screen and keep raw mode.
    const bool own = program.inFolder(programDir_);
    const ExecArguments exec(program, {*found});
    // Keeps the memory file and its variable alive up to the exec; a good exec replaces the
    // process, so no destructor runs.
    std::optional<ScreenHandover> handed;
    if (own) {
        const Text terminal = handover_.handOn();
        try {
            handed.emplace(HandedScreen{screenState, terminal});
        } catch (const RunError&) {
            handover_.back();
            throw;
        }
    } else {
        handover_.leave(false);
    }
    const int error = replaceProcess(exec, own);
    // Reached only after a failed exec: the file is closed and its variable unset, so no later
    // child inherits them.
    handed.reset();
    handover_.back();
    raiseProgramError(execErrorCode(error), *found, where);
}

void ProcessRunner::raiseMissingModule(const Text& moduleName, Where where) const {
    RunError error{FILE_NOT_FOUND, static_cast<int>(where.line())};
    // Only an analysis module is reported with the whole list of folders; for another name the
    // message gives the program folder alone.
    const bool lookedUp = isAnalysisModule(moduleName);
    error.words = "module " + moduleName + " not found in " +
                  (lookedUp ? listOfFolders(moduleFolders(programDir_, CURRENT_DIRECTORY, localDir_)) : programDir_);
    throw error;
}

bool ProcessRunner::runChild(const Text& command, Where where) { return runInterpreter(command, false, where); }

bool ProcessRunner::runDosShell(Where where) { return runInterpreter("", true, where); }

bool ProcessRunner::runInterpreter(const Text& command, bool dosShell, Where where) {
    std::string interpreter = chooseInterpreter(std::getenv("COMSPEC"), std::getenv("SHELL"));
    auto found = resolveExecutable(interpreter, std::getenv("PATH"));
    if (!found) raiseProgramError(FILE_NOT_FOUND, interpreter, where);
    const ProgramFile program = ProgramFile::open(*found, where);
    checkOwnerInCurrentFolder(program.walked(), *found, where);
    // Built before the editor check, which looks the command's program up in the child's
    // environment, not in this process's.
    auto environment = childEnvironment(environ, programDir_);
    // The editor program the command starts, judged as a module is; the
    // shell runs it by name.
    if (auto editor = commandProgram(command, environment)) checkOwnerInCurrentFolder(walkPath(*editor), *editor, where);
    if (dosShell) environment = dosShellEnvironment(std::move(environment), interpreter, programDir_);
    // A command's output starts at the top of a cleared screen; DOS's
    // shell starts below the notice that says how to come back.
    handover_.leave(!command.empty());
    ChildEnd end = forkExecWait(program, childArguments(interpreter, command), environment);
    handover_.back();
    // A failed pipe or fork leaves the status 0, which failed() would take for success, so it is
    // tested first.
    if (end.forkError) raiseError(resourceErrorCode(end.forkError), where);
    if (end.execError) raiseProgramError(execErrorCode(end.execError), *found, where);
    return failed(end.status);
}

ProcessRunner::ChildEnd ProcessRunner::forkExecWait(const ProgramFile& program,
                                                    const std::vector<std::string>& arguments,
                                                    const std::vector<std::string>& environment) {
    // The argument and environment arrays are built before the fork, leaving the child no memory
    // to allocate for them; envp points into `environment`, which must outlive the exec.
    const ExecArguments exec(program, arguments);
    auto envp = nullEndedPointers(environment);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {0, errno, 0};
    // Lives until the return, so through the whole wait, while `blocked` ends in the parent right
    // after the fork.
    ChildSignalGuard guard;
    pid_t child;
    {
        AllSignalsBlocked blocked;  // no handler of ours runs in the child
        child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            writeErrno(report[1], execForeignInChild(exec, envp.data()));
            ::_exit(127);
        }
    }
    ChildEnd end{0, child < 0 ? errno : 0, 0};
    ::close(report[1]);
    if (child > 0) {
        // The parent's own write end had to be closed first, or this read would never meet the end
        // of file.
        end.execError = readErrno(report[0]);
        end.status = waitFor(child);
    }
    ::close(report[0]);
    return end;
}

}  // namespace kx
