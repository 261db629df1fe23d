#include "terminal/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "terminal/resets.h"

namespace kx {
namespace {

constexpr auto RESET_DEADLINE = std::chrono::milliseconds(100);

}  // namespace

TerminalOutput::TerminalOutput(int fd, TerminalSignals& signals) : fd_(fd), signals_(signals) {}

void TerminalOutput::send(std::string_view bytes) {
    if (lost_) return;
    queue_.append(bytes);
    for (;;) {
        if (!writeQueued()) lost_ = true;
        if (lost_ || written_ == queue_.size()) break;
        waitForRoom();
    }
    queue_.clear();
    written_ = 0;
}

// As much as the terminal takes now; false once it has hung up, when
// nothing will be shown any more.
bool TerminalOutput::writeQueued() {
    while (written_ < queue_.size()) {
        ssize_t n = ::write(fd_, queue_.data() + written_, queue_.size() - written_);
        if (n > 0)
            written_ += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EAGAIN)
            return true;
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// Until the terminal takes more, or a signal ends the program: a stop or a
// resize waits in the pipe for the key reader. A signal that came with the
// room still comes first.
void TerminalOutput::waitForRoom() {
    for (bool room = false;;) {
        if (int lost = signals_.lostSignal()) return abandon(lost);
        if (TerminalSignals::breakWaiting()) return abandon(SIGINT);
        if (room) return;
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {signals_.wakeFd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return abandon(SIGHUP);
        if (fds[0].revents & (POLLERR | POLLHUP)) return abandon(SIGHUP);
        if (fds[1].revents & POLLIN) signals_.collect();
        room = fds[0].revents & POLLOUT;
    }
}

// The queue is dropped; CAN ends a sequence it left half-written, then the
// resets, for as long as the deadline allows.
void TerminalOutput::abandon(int signal) {
    lost_ = true;
    signals_.noteLost(signal);
    queue_.assign(LOST_TERMINAL_RESETS);
    written_ = 0;
    const auto deadline = std::chrono::steady_clock::now() + RESET_DEADLINE;
    for (;;) {
        if (!writeQueued()) break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (written_ == queue_.size() || left.count() <= 0) break;
        pollfd room{fd_, POLLOUT, 0};
        ::poll(&room, 1, static_cast<int>(left.count()));
    }
}

}  // namespace kx
