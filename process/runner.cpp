#include "process/runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "console/handed_screen.h"
#include "host/planted.h"
#include "process/lookup.h"
#include "process/child_signals.h"

extern char** environ;

namespace kx {
namespace {

// The argv or envp form of a list of strings; the strings must outlive it.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (const auto& s : strings) result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

void writeErrno(int fd, int error) noexcept {
    [[maybe_unused]] auto n = ::write(fd, &error, sizeof error);
}

// The exec's errno from the child's close-on-exec pipe; 0 when the exec worked.
int readErrno(int fd) {
    int error = 0;
    ssize_t n;
    while ((n = ::read(fd, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == sizeof error ? error : 0;
}

int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool failed(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status) != 0;
    return WIFSIGNALED(status) && WTERMSIG(status) != SIGINT && WTERMSIG(status) != SIGQUIT;
}

}  // namespace

ProcessRunner::ProcessRunner(TerminalHandover handover, std::string programDir)
    : handover_(std::move(handover)), programDir_(std::move(programDir)) {}

void ProcessRunner::transfer(const Text& moduleName, const Text& screenState, Where where) {
    auto program = findModule(moduleName, programDir_, std::filesystem::current_path().string());
    if (!program) raiseError(FILE_NOT_FOUND, where);
    if (plantedOnPath(*program)) raiseError(ACCESS_DENIED, where);
    std::vector<std::string> arguments{*program};
    auto argv = pointers(arguments);
    if (isOptionsModule(moduleName)) {
        const HandedScreen handed{screenState, handover_.handOn()};
        ::setenv(CARRIED_SCREEN_VARIABLE, handedScreenValue(::getpid(), handed).c_str(), 1);
    } else {
        handover_.leave();
    }
    ::execv(program->c_str(), argv.data());
    int error = errno;
    ::unsetenv(CARRIED_SCREEN_VARIABLE);
    handover_.back();
    raiseError(processErrorCode(error), where);
}

bool ProcessRunner::runChild(const Text& command, Where where) {
    std::string interpreter = chooseInterpreter(std::getenv("COMSPEC"), std::getenv("SHELL"));
    auto program = resolveExecutable(interpreter, std::getenv("PATH"));
    if (!program) raiseError(FILE_NOT_FOUND, where);
    if (plantedOnPath(*program)) raiseError(ACCESS_DENIED, where);
    handover_.leave();
    ChildEnd end = forkExecWait(*program, childArguments(interpreter, command));
    handover_.back();
    if (end.execError) raiseError(processErrorCode(end.execError), where);
    return failed(end.status);
}

ProcessRunner::ChildEnd ProcessRunner::forkExecWait(const std::string& program,
                                                    const std::vector<std::string>& arguments) {
    auto environment = childEnvironment(environ, programDir_);
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {errno, 0};
    ChildSignalGuard guard;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ChildSignalGuard::resetInChild();
        ::execve(program.c_str(), argv.data(), envp.data());
        writeErrno(report[1], errno);
        ::_exit(127);
    }
    ChildEnd end{child < 0 ? errno : 0, 0};
    ::close(report[1]);
    if (child > 0) {
        end.execError = readErrno(report[0]);
        end.status = waitFor(child);
    }
    ::close(report[0]);
    return end;
}

}  // namespace kx
