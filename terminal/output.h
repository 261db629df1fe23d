#pragma once
// The bytes for the terminal, on a descriptor that never blocks: what the
// terminal does not take yet waits in one queue, in order, and the program
// waits for room beside the signal pipe. A SIGTERM, SIGHUP or SIGINT that
// comes meanwhile drops the queue, resets the terminal and loses it.
#include <string>
#include <string_view>

#include "terminal/signals.h"

namespace kx {

class TerminalOutput {
public:
    TerminalOutput(int fd, TerminalSignals& signals);

    // Writes `bytes` after what is queued; returns once all are written, or
    // once the terminal is lost (then it and every later call write nothing).
    void send(std::string_view bytes);
    int fd() const { return fd_; }
    bool lost() const { return lost_; }
    // A signal has ended the terminal's use (SIGTERM, SIGHUP, or SIGINT while blocked).
    bool signalled() const { return signals_.lostSignal() != 0; }

private:
    bool writeQueued();
    void waitForRoom();
    void abandon(int signal);

    int fd_;
    TerminalSignals& signals_;
    std::string queue_;
    std::size_t written_ = 0;  // the front of queue_ already written
    bool lost_ = false;
};

}  // namespace kx
