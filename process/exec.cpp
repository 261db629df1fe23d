#include "process/exec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "console/run_error.h"

extern char** environ;

namespace kx {
namespace {

constexpr const char* SHELL = "/bin/sh";
constexpr std::size_t SCRIPT_PROBE_BYTES = 256;

sigset_t maskNow() {
    sigset_t mask;
    sigemptyset(&mask);
    ::sigprocmask(SIG_SETMASK, nullptr, &mask);
    return mask;
}

// Taken before main, before anything of ours blocks a signal.
const sigset_t g_startMask = maskNow();

sigset_t noSignals() {
    sigset_t none;
    sigemptyset(&none);
    return none;
}

// What execvp runs under the shell: no ELF header, no NUL in the first bytes.
bool runsAsShellScript(const char* path) noexcept {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[SCRIPT_PROBE_BYTES];
    ssize_t n;
    while ((n = ::read(fd, head, sizeof head)) < 0 && errno == EINTR) {
    }
    ::close(fd);
    if (n < 0) return false;
    const auto size = static_cast<std::size_t>(n);
    const bool elf = size >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
    return !elf && std::memchr(head, '\0', size) == nullptr;
}

int execFile(const ExecArguments& exec, char* const envp[]) noexcept {
    ::execve(exec.program(), exec.argv(), envp);
    const int error = errno;
    if (error == ENOEXEC && runsAsShellScript(exec.program())) ::execve(SHELL, exec.shellArgv(), envp);
    return error;
}

void setAllToDefault() noexcept {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &fallback, nullptr);
}

// Every signal's action, to put back after a failed exec.
class SavedActions {
public:
    SavedActions() {
        for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, nullptr, &actions_[signal]);
    }
    void restore() const {
        for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &actions_[signal], nullptr);
    }

private:
    std::array<struct sigaction, NSIG> actions_{};
};

}  // namespace

std::vector<char*> nullEndedPointers(const std::vector<std::string>& strings, std::size_t from) {
    std::vector<char*> result;
    for (std::size_t i = from; i < strings.size(); ++i) result.push_back(const_cast<char*>(strings[i].c_str()));
    result.push_back(nullptr);
    return result;
}

ExecArguments::ExecArguments(std::string path, std::vector<std::string> arguments) {
    strings_.push_back(std::move(path));
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    argv_ = nullEndedPointers(strings_, 1);
    shellArgv_ = nullEndedPointers(strings_, 2);
    shellArgv_.insert(shellArgv_.begin(), {const_cast<char*>(SHELL), const_cast<char*>(this->program())});
}

AllSignalsBlocked::AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous_);
}

AllSignalsBlocked::~AllSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int replaceProcess(const ExecArguments& exec, bool ownProgram) {
    AllSignalsBlocked blocked;
    SavedActions actions;
    if (!ownProgram) setAllToDefault();
    const sigset_t mask = ownProgram ? g_startMask : noSignals();
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    const int error = execFile(exec, environ);
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    actions.restore();
    return error;
}

int execForeignInChild(const ExecArguments& exec, char* const envp[]) noexcept {
    setAllToDefault();
    const sigset_t none = noSignals();
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    return execFile(exec, envp);
}

int resourceErrorCode(int error) { return error == EMFILE || error == ENFILE ? TOO_MANY_FILES : OUT_OF_MEMORY; }

int execErrorCode(int error, const std::string& path) {
    if (error == ENOMEM || error == E2BIG || error == EAGAIN) return OUT_OF_MEMORY;
    struct stat info {};
    return error == EACCES || error == EPERM || ::stat(path.c_str(), &info) == 0 ? ACCESS_DENIED : FILE_NOT_FOUND;
}

}  // namespace kx
