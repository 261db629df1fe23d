#include "terminal/key_reader.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "terminal/modes.h"

namespace kx {
namespace {

constexpr std::size_t READ_CHUNK = 4096;

int ceilMs(std::chrono::steady_clock::duration d) {
    return static_cast<int>(std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(d).count()));
}

}  // namespace

TerminalKeyReader::TerminalKeyReader(int fd, TerminalSignals& signals, int escDelayMs, std::function<void()> repaint,
                                     ReaderClock clock)
    : fd_(fd), signals_(signals), escDelay_(escDelayMs), repaint_(std::move(repaint)), clock_(std::move(clock)) {}

void TerminalKeyReader::throwIfLost() const {
    if (int lost = signals_.lostSignal()) throw TerminalLost{lost};
}

std::optional<Text> TerminalKeyReader::poll(int timeoutMs) {
    throwIfLost();
    interrupted_ = false;
    if (keys_.empty()) waitForKeys(timeoutMs);
    if (keys_.empty()) return std::nullopt;
    Text key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void TerminalKeyReader::waitForKeys(int timeoutMs) {
    const auto deadline = clock_.now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (keys_.empty()) {
        // Taken from the pipe while output waited, the repaint's too: a stop
        // that came during the repaint is acted on before the wait.
        while (signals_.eventsKept()) handleSignals();
        pollfd fds[2] = {{fd_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
        int ready = clock_.wait(fds, 2, waitMs(timeoutMs, deadline));
        if (ready < 0 && errno != EINTR) lose(SIGHUP);
        if (fds[1].revents & POLLIN) handleSignals();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
        if (stream_.unfinished() && clock_.now() - lastInput_ >= escDelay_) decode(false);
        if (!keys_.empty() || interrupted_) break;
        if (timeoutMs >= 0 && clock_.now() >= deadline) break;
    }
}

// Until the deadline, or the end of the Esc delay when a sequence is unfinished.
int TerminalKeyReader::waitMs(int timeoutMs, Clock::time_point deadline) const {
    auto now = clock_.now();
    int wait = timeoutMs < 0 ? -1 : ceilMs(deadline - now);
    if (!stream_.unfinished()) return wait;
    int escWait = ceilMs(lastInput_ + escDelay_ - now);
    return wait < 0 ? escWait : std::min(wait, escWait);
}

// Stops happen here, in order: each stop restores the shell's modes first,
// and raw mode and the repaint come once the last one has been continued in
// the terminal's foreground. Continued in the background (bg), the program
// stops again, as one that touched the terminal there would (SIGTTOU), so
// that the shell's fg continues it.
void TerminalKeyReader::handleSignals() {
    SignalEvents events = signals_.take();
    while (events.stopRequested || (events.resumed && !inTerminalForeground())) {
        TerminalSignals::stopNow();
        SignalEvents after = signals_.take();
        after.resized |= events.resized;
        after.resumed = true;
        events = after;
    }
    if (events.lost) throw TerminalLost{events.lost};
    if ((events.resized || events.resumed) && takeRawModeInForeground()) repaint_();
    // Left set until the program acts on it, so that output blocked meanwhile ends the program.
    if (TerminalSignals::breakWaiting()) interrupted_ = true;
}

// One bounded read, decoded: a long paste is taken a chunk at a time, with
// the signals and the program's keys handled between chunks.
void TerminalKeyReader::readInput() {
    char buffer[READ_CHUNK];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) lose(SIGHUP);  // end of file or EIO: the terminal hung up
    stream_.append({buffer, static_cast<std::size_t>(n)});
    lastInput_ = clock_.now();
    decode(true);
}

void TerminalKeyReader::decode(bool moreMayCome) {
    for (DecodedInput& input : stream_.take(moreMayCome)) {
        if (input.kind == DecodedInput::Key) keys_.push_back(std::move(input.key));
        if (input.kind == DecodedInput::Break) requestBreak();
    }
}

void TerminalKeyReader::requestBreak() {
    breakRequested_ = true;
    interrupted_ = true;
}

void TerminalKeyReader::lose(int signal) {
    signals_.noteLost(signal);
    throw TerminalLost{signal};
}

bool TerminalKeyReader::takeBreak() {
    throwIfLost();
    if (keys_.empty()) readWaitingInput();
    if (TerminalSignals::takeBreak()) breakRequested_ = true;
    return std::exchange(breakRequested_, false);
}

void TerminalKeyReader::readWaitingInput() {
    pollfd waiting{fd_, POLLIN, 0};
    if (clock_.wait(&waiting, 1, 0) > 0 && (waiting.revents & (POLLIN | POLLHUP | POLLERR))) readInput();
}

void TerminalKeyReader::takeOver(std::deque<Text> keys, const std::string& pending) {
    keys_ = std::move(keys);
    stream_.append(pending);
    lastInput_ = clock_.now();
}

void TerminalKeyReader::discardWaiting() {
    keys_.clear();
    stream_.clear();
    ::tcflush(fd_, TCIFLUSH);
}

}  // namespace kx
