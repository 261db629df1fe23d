#include "process/child_signals.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace kx {
namespace {

// Plain data for the handlers while a child runs: the groups stopped with
// this process, the terminal's foreground group first, then the groups of the
// shells between it and this process, innermost first.
constexpr int MOST_GROUPS = 8;
int g_terminal = -1;
pid_t g_stopped[MOST_GROUPS]{};
volatile std::sig_atomic_t g_stoppedCount = 0;

// A process's state letter and its parent, from /proc; all async-signal-safe.
struct ProcessStat {
    char state = 0;
    pid_t parent = 0;
};

ProcessStat statOf(pid_t pid) {
    char path[32] = "/proc/";
    char digits[12];
    int count = 0;
    for (pid_t rest = pid; rest > 0 && count < 11; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
    std::size_t at = 6;
    while (count > 0) path[at++] = digits[--count];
    for (const char* tail = "/stat"; *tail; ++tail) path[at++] = *tail;
    path[at] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char stat[512];
    const ssize_t got = ::read(fd, stat, sizeof stat);
    ::close(fd);
    // "pid (name) state ppid ...": the name may hold anything, ')' included.
    ssize_t nameEnd = got - 1;
    while (nameEnd >= 0 && stat[nameEnd] != ')') --nameEnd;
    if (nameEnd < 0 || nameEnd + 4 >= got) return {};
    ProcessStat result{stat[nameEnd + 2], 0};
    for (ssize_t i = nameEnd + 4; i < got && stat[i] >= '0' && stat[i] <= '9'; ++i)
        result.parent = result.parent * 10 + (stat[i] - '0');
    return result;
}

pid_t parentOf(pid_t pid) { return statOf(pid).parent; }

// Until the leader of `group` has stopped (100 ms at most): a shell still
// running would take its job's stop before its own, and report it.
void awaitStopped(pid_t group) {
    constexpr timespec PAUSE{0, 100 * 1000};
    for (int tries = 0; tries < 1000; ++tries) {
        const char state = statOf(group).state;
        if (state == 'T' || state == 0) return;
        ::nanosleep(&PAUSE, nullptr);
    }
}

// The terminal's foreground group and the groups up to this process, when
// that group is one of this process's descendants; how many.
int descendantGroups(pid_t foreground, pid_t* groups) {
    const pid_t ours = ::getpgrp();
    if (foreground <= 0 || foreground == ours) return 0;
    int count = 0;
    groups[count++] = foreground;
    for (pid_t p = parentOf(foreground); p > 1; p = parentOf(p)) {
        if (p == ::getpid()) return count;
        const pid_t group = ::getpgid(p);
        if (group > 0 && group != ours && group != groups[count - 1]) {
            if (count == MOST_GROUPS) return 0;
            groups[count++] = group;
        }
    }
    return 0;  // another's: the shell's own foreground, when this job runs in the background
}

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

void onStop(int);

// Stops this process as SIGTSTP's default action does; returns once it is continued.
void stopAsByDefault() {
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
}

// A child in a process group of its own in the terminal's foreground (a job
// control shell, or a job it runs) is stopped with this process, the shells
// first, so that none reads what is typed to the shell meanwhile or sees the
// job stop.
void onStop(int) {
    const int saved = errno;
    const int count = descendantGroups(::tcgetpgrp(g_terminal), g_stopped);
    for (int i = count - 1; i >= 0; --i) {
        ::kill(-g_stopped[i], SIGSTOP);
        if (i > 0) awaitStopped(g_stopped[i]);
    }
    g_stoppedCount = count;
    stopAsByDefault();
    errno = saved;
}

// The terminal is gone: the stopped groups hang up and go on, as the kernel
// has a stopped group left without its shell do, so that the child ends and
// this process with it.
void releaseStopped() {
    for (int i = 0; i < g_stoppedCount; ++i) {
        ::kill(-g_stopped[i], SIGHUP);
        ::kill(-g_stopped[i], SIGCONT);
    }
    g_stoppedCount = 0;
}

// Continued in the foreground (fg), the stopped groups get the terminal back
// and go on, the job first, so that its shell finds it running. Continued in
// the background (bg), this process stops again, so that the shell's fg
// continues it (a running job's fg sends no SIGCONT).
void onContinue(int) {
    const int saved = errno;
    const int count = g_stoppedCount;
    const pid_t foreground = ::tcgetpgrp(g_terminal);
    if (count > 0 && foreground == ::getpgrp()) {
        ::tcsetpgrp(g_terminal, g_stopped[0]);
        for (int i = 0; i < count; ++i) ::kill(-g_stopped[i], SIGCONT);
        g_stoppedCount = 0;
    } else if (count > 0 && foreground < 0) {
        releaseStopped();  // the terminal hung up
    } else if (count > 0) {
        stopAsByDefault();
    }
    errno = saved;
}

// The action SIGHUP had before the child started.
struct sigaction g_hangUp {};

void onHangUp(int signal) {
    const int saved = errno;
    releaseStopped();
    errno = saved;
    if (g_hangUp.sa_handler == SIG_IGN) return;
    if (g_hangUp.sa_handler != SIG_DFL) return g_hangUp.sa_handler(signal);
    ::sigaction(SIGHUP, &g_hangUp, nullptr);
    ::raise(SIGHUP);
}

}  // namespace

ChildSignalGuard::ChildSignalGuard() {
    g_terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    g_stoppedCount = 0;
    auto ignore = actionOf(SIG_IGN);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
    auto stop = besideChild(onStop);
    ::sigaction(SIGTSTP, &stop, &stop_);
    auto resume = besideChild(onContinue);
    ::sigaction(SIGCONT, &resume, &continue_);
    auto hangUp = besideChild(onHangUp);
    ::sigaction(SIGHUP, &hangUp, &g_hangUp);
}

ChildSignalGuard::~ChildSignalGuard() {
    ::sigaction(SIGHUP, &g_hangUp, nullptr);
    ::sigaction(SIGCONT, &continue_, nullptr);
    if (g_terminal >= 0) ::close(g_terminal);
    g_terminal = -1;  // a stop meanwhile only stops this process
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
    ::sigaction(SIGTSTP, &stop_, nullptr);
}

}  // namespace kx
