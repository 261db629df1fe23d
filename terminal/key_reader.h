#pragma once
// The KeySource on the terminal: bytes from the tty, decoded into a queue of
// key texts. Waits in poll() on the tty and the signal pipe, never spins.
#include <poll.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "console/key_source.h"
#include "terminal/key_stream.h"
#include "terminal/signals.h"

namespace kx {

// The time the key reader goes by and its wait for input or a signal: the
// system's, or a test's own, which lets time pass without waiting for it.
struct ReaderClock {
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    std::function<int(pollfd* fds, nfds_t count, int timeoutMs)> wait = ::poll;
};

class TerminalKeyReader : public KeySource {
public:
    // `repaint` redraws the whole screen after a resize or a resume.
    TerminalKeyReader(int fd, TerminalSignals& signals, int escDelayMs, std::function<void()> repaint,
                      ReaderClock clock = {});
    TerminalKeyReader(const TerminalKeyReader&) = delete;
    TerminalKeyReader& operator=(const TerminalKeyReader&) = delete;

    // Also returns nothing early when a Ctrl+Break arrives, so that a waiting
    // caller can act on it. Throws TerminalLost once the terminal is gone.
    std::optional<Text> poll(int timeoutMs) override;
    // Looks at the terminal (a poll that does not wait) when no key read
    // ahead is waiting, so that a Ctrl+\ typed while the program was busy is
    // seen at its next print; one behind keys read ahead comes with them.
    bool takeBreak() override;
    void discardWaiting() override;
    // Throws TerminalLost once a signal has ended the terminal's use.
    void throwIfLost() const;

    // The keys read but not yet taken, and the start of a sequence still unfinished.
    const std::deque<Text>& unreadKeys() const { return keys_; }
    std::string unreadBytes() const { return std::string(stream_.pending()); }
    // Keys the program before an exec had read ahead: they come first.
    void takeOver(std::deque<Text> keys, const std::string& pending);

private:
    using Clock = std::chrono::steady_clock;

    void waitForKeys(int timeoutMs);
    int waitMs(int timeoutMs, Clock::time_point deadline) const;
    void handleSignals();
    void readInput();
    void readWaitingInput();
    void decode(bool moreMayCome);
    void requestBreak();
    [[noreturn]] void lose(int signal);

    int fd_;
    TerminalSignals& signals_;
    std::chrono::milliseconds escDelay_;
    std::function<void()> repaint_;
    ReaderClock clock_;
    std::deque<Text> keys_;
    KeyStream stream_;
    Clock::time_point lastInput_{};
    bool breakRequested_ = false;
    bool interrupted_ = false;  // a break arrived during this poll
};

}  // namespace kx
