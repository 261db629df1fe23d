#pragma once
// Signals around a child command: the parent ignores the keyboard's signals
// while it waits (the child starts with the default actions, see exec.h).
#include <csignal>

namespace kx {

// Ignores SIGINT and SIGQUIT while a child runs, as system() does, and lets
// SIGTSTP stop this process at once beside a child that stops its process
// group (an editor's Ctrl+Z), so that the job stops whole.
class ChildSignalGuard {
public:
    ChildSignalGuard();
    ~ChildSignalGuard();
    ChildSignalGuard(const ChildSignalGuard&) = delete;
    ChildSignalGuard& operator=(const ChildSignalGuard&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
    struct sigaction stop_ {};
};

}  // namespace kx
