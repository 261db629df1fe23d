#include "process/child_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace kx {
namespace {

// Plain data for the handlers while a child runs.
int g_terminal = -1;
volatile std::sig_atomic_t g_stoppedGroup = 0;  // the child's job, stopped with ours

struct sigaction actionOf(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return action;
}

// The handlers never interrupt each other, and a tcsetpgrp in them is no SIGTTOU.
struct sigaction besideChild(void (*handler)(int)) {
    struct sigaction action = actionOf(handler);
    for (int signal : {SIGTSTP, SIGCONT, SIGTTOU}) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    return action;
}

// A child in a process group of its own in the terminal's foreground (a job
// control shell, or a job it runs) is stopped with this process, so that it
// does not read what is typed to the shell meanwhile; then this process stops
// as by the default action.
void onStop(int) {
    const int saved = errno;
    const pid_t foreground = ::tcgetpgrp(g_terminal);
    if (foreground > 0 && foreground != ::getpgrp()) {
        g_stoppedGroup = foreground;
        ::kill(-foreground, SIGSTOP);
    }
    auto fallback = actionOf(SIG_DFL);
    ::sigaction(SIGTSTP, &fallback, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    auto again = besideChild(onStop);
    ::sigaction(SIGTSTP, &again, nullptr);
    errno = saved;
}

// Continued in the foreground (fg), the stopped job gets the terminal back
// and goes on; continued in the background, it waits for the fg.
void onContinue(int) {
    const int saved = errno;
    const pid_t group = g_stoppedGroup;
    if (group > 0 && ::tcgetpgrp(g_terminal) == ::getpgrp()) {
        ::tcsetpgrp(g_terminal, group);
        ::kill(-group, SIGCONT);
        g_stoppedGroup = 0;
    }
    errno = saved;
}

}  // namespace

ChildSignalGuard::ChildSignalGuard() {
    g_terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    g_stoppedGroup = 0;
    auto ignore = actionOf(SIG_IGN);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
    auto stop = besideChild(onStop);
    ::sigaction(SIGTSTP, &stop, &stop_);
    auto resume = besideChild(onContinue);
    ::sigaction(SIGCONT, &resume, &continue_);
}

ChildSignalGuard::~ChildSignalGuard() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
    ::sigaction(SIGTSTP, &stop_, nullptr);
    ::sigaction(SIGCONT, &continue_, nullptr);
    if (g_terminal >= 0) ::close(g_terminal);
    g_terminal = -1;
}

void ChildSignalGuard::resetInChild() noexcept {
    auto fallback = actionOf(SIG_DFL);
    for (int signal : {SIGINT, SIGQUIT, SIGPIPE}) ::sigaction(signal, &fallback, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace kx
