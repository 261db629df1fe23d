#include "process/child_signals.h"

namespace kx {
namespace {

struct sigaction actionOf(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return action;
}

}  // namespace

ChildSignalGuard::ChildSignalGuard() {
    auto ignore = actionOf(SIG_IGN);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
    auto stop = actionOf(SIG_DFL);
    ::sigaction(SIGTSTP, &stop, &stop_);
}

ChildSignalGuard::~ChildSignalGuard() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
    ::sigaction(SIGTSTP, &stop_, nullptr);
}

}  // namespace kx
