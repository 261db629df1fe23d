/*
 * Turns a judged program and its arguments into an exec and puts the signal state in order around
 * it. ExecArguments builds both argument arrays beforehand, so execFile has nothing to allocate
 * and can also run in a forked child. replaceProcess and execForeignInChild share execFile, but
 * only replaceProcess saves the signal state and brings it back when the exec fails.
 */
#include "process/exec.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "console/run_error.h"

extern char** environ;

namespace kx {
namespace {

constexpr const char* SHELL = "/bin/sh";

// With a null new set, sigprocmask changes nothing and only reports the current mask.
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

void setCloseOnExec(int fd, bool close) noexcept { ::fcntl(fd, F_SETFD, close ? FD_CLOEXEC : 0); }

// By the descriptor, never the path. A "#!" script reaches its interpreter
// as /dev/fd/N, which a close-on-exec descriptor would have closed; a text
// without "#!" runs under /bin/sh as execvp would run it, by the same name.
int execFile(const ExecArguments& exec, char* const envp[]) noexcept {
    const bool script = exec.head() == ProgramFile::Head::Interpreted;
    if (script) setCloseOnExec(exec.fd(), false);
    // The empty name with AT_EMPTY_PATH runs the file behind the descriptor itself. Coming back
    // from this call at all means that it failed.
    programCalls().execveat(exec.fd(), "", exec.argv(), envp, AT_EMPTY_PATH);
    // Taken at once, because the calls below overwrite errno; when /bin/sh cannot be run either,
    // the caller still gets the ENOEXEC of this first try.
    const int error = errno;
    if (error == ENOEXEC && exec.head() == ProgramFile::Head::ShellText) {
        setCloseOnExec(exec.fd(), false);
        ::execve(SHELL, exec.shellArgv(), envp);
    }
    // Reached only when no exec took place; the flag goes back on so that a later exec of
    // something else does not inherit the descriptor.
    setCloseOnExec(exec.fd(), true);
    return error;
}

void setAllToDefault() noexcept {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // sigaction refuses some numbers, SIGKILL and SIGSTOP among them; those calls fail without
    // effect, so the result is not looked at.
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

// strings_ must be complete before a pointer is taken, as growing it could move the texts. With
// descriptor 5 and the arguments "ed" and "a.txt", argv_ is ed, a.txt, null, while shellArgv_
// drops the argv[0] and is /bin/sh, /dev/fd/5, a.txt, null.
ExecArguments::ExecArguments(const ProgramFile& program, std::vector<std::string> arguments)
    : fd_(program.fd()), head_(program.head()) {
    strings_.push_back("/dev/fd/" + std::to_string(fd_));
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    argv_ = nullEndedPointers(strings_, 1);
    shellArgv_ = nullEndedPointers(strings_, 2);
    shellArgv_.insert(shellArgv_.begin(), {const_cast<char*>(SHELL), const_cast<char*>(strings_.front().c_str())});
}

AllSignalsBlocked::AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous_);
}

AllSignalsBlocked::~AllSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int replaceProcess(const ExecArguments& exec, bool ownProgram) {
    // Blocked before the actions are saved, so no handler runs in between. Its destructor runs
    // after actions.restore(), so the caller's mask returns last.
    AllSignalsBlocked blocked;
    SavedActions actions;
    // Must precede the unblocking below: a signal held pending then meets its default action and
    // not a handler of this program.
    if (!ownProgram) setAllToDefault();
    const sigset_t mask = ownProgram ? g_startMask : noSignals();
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    const int error = execFile(exec, environ);
    // Everything is blocked again while the actions go back one by one, so no signal meets a
    // half-restored set.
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

int execErrorCode(int error) { return error == ENOMEM || error == E2BIG || error == EAGAIN ? OUT_OF_MEMORY : ACCESS_DENIED; }

}  // namespace kx
