#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "terminal/modes.h"

namespace kx {
namespace {

// Each event is one byte in the self-pipe; the lost signal stays set.
constexpr char RESIZED = 'W';
constexpr char RESUMED = 'C';
constexpr char STOP = 'S';
constexpr char BREAK = 'B';
constexpr char LOST = 'L';
volatile std::sig_atomic_t g_lost = 0;
volatile std::sig_atomic_t g_break = 0;
int g_wakeWrite = -1;
std::terminate_handler g_previousTerminate = nullptr;

constexpr std::array FATAL_SIGNALS{SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
constexpr std::array EVENT_SIGNALS{SIGWINCH, SIGCONT, SIGINT, SIGHUP, SIGTERM, SIGTSTP};
constexpr std::size_t HANDLED = FATAL_SIGNALS.size() + EVENT_SIGNALS.size();
std::array<struct sigaction, HANDLED> g_previous{};

void post(char event) noexcept {
    int saved = errno;
    [[maybe_unused]] auto n = ::write(g_wakeWrite, &event, 1);
    errno = saved;
}

void onEvent(int signal) {
    switch (signal) {
    case SIGWINCH: post(RESIZED); break;
    case SIGCONT: post(RESUMED); break;
    case SIGTSTP: post(STOP); break;
    case SIGINT:
        g_break = 1;
        post(BREAK);  // wakes a waiting poll
        break;
    default:  // SIGHUP, SIGTERM
        g_lost = signal;
        post(LOST);
        break;
    }
}

// The stop and continue handlers never interrupt each other, so the order of
// their events in the pipe is the order the signals were taken in: nested, a
// continue that came before the last stop was posted after it, and undid it.
void setAction(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, previous);
}

void onFatal(int signal) {
    restoreTerminalNow();
    setAction(signal, SIG_DFL);
    ::raise(signal);  // delivered with the default action once the handler returns
}

void onTerminate() {
    restoreTerminalNow();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

void makePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
}

}  // namespace

TerminalSignals::TerminalSignals() {
    makePipe(wakeRead_, wakeWrite_);
    g_wakeWrite = wakeWrite_.get();
    g_lost = 0;
    std::size_t slot = 0;
    for (int signal : FATAL_SIGNALS) setAction(signal, onFatal, &g_previous[slot++]);
    for (int signal : EVENT_SIGNALS) setAction(signal, onEvent, &g_previous[slot++]);
    g_previousTerminate = std::set_terminate(onTerminate);
}

TerminalSignals::~TerminalSignals() {
    std::set_terminate(g_previousTerminate);
    std::size_t slot = 0;
    for (int signal : FATAL_SIGNALS) ::sigaction(signal, &g_previous[slot++], nullptr);
    for (int signal : EVENT_SIGNALS) ::sigaction(signal, &g_previous[slot++], nullptr);
    g_wakeWrite = -1;  // before the pipe closes with its owners
}

SignalEvents TerminalSignals::take() {
    collect();
    SignalEvents events = kept_;
    kept_ = {};
    events.lost = g_lost;
    return events;
}

void TerminalSignals::collect() {
    SignalEvents& events = kept_;
    char posted[64];
    ssize_t n;
    while ((n = ::read(wakeRead_.get(), posted, sizeof posted)) > 0)
        for (ssize_t i = 0; i < n; ++i) {
            events.resized |= posted[i] == RESIZED;
            // A continue undoes a stop requested before it, as it would under
            // the default action; the last of the two decides.
            if (posted[i] == STOP) events.stopRequested = true;
            if (posted[i] == RESUMED) events.stopRequested = false;
            events.resumed |= posted[i] == RESUMED;
        }
}

void TerminalSignals::noteLost(int signal) { g_lost = signal; }

int TerminalSignals::lostSignal() const { return g_lost; }

// SIGTSTP stays blocked until the terminal is restored, so a stop that comes
// meanwhile merges with ours instead of stopping us once more after the continue.
void TerminalSignals::stopNow() noexcept {
    sigset_t stop, previous;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_BLOCK, &stop, &previous);
    setAction(SIGTSTP, SIG_DFL);
    if (inTerminalForeground()) restoreTerminalNow();  // in the background the terminal is another's
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    setAction(SIGTSTP, onEvent);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool TerminalSignals::takeBreak() noexcept {
    if (!g_break) return false;
    g_break = 0;
    return true;
}

bool TerminalSignals::breakWaiting() noexcept { return g_break != 0; }

}  // namespace kx
