#pragma once
// A program on the pseudo-terminal whose output is timed and kept as the
// screen a terminal would show.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/suite/pty_session.h"
#include "bench/suite/vt_screen.h"

namespace kx::bench {

using Clock = std::chrono::steady_clock;

// What arrived in one read-out, and when its last byte came.
struct Output {
    std::string bytes;
    Clock::time_point lastByte;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to);

class WatchedProgram {
public:
    WatchedProgram(const std::vector<std::string>& command, const std::filesystem::path& folder);

    // The moment just before the program was started.
    Clock::time_point started() const { return started_; }
    pid_t pid() const { return session_.pid(); }
    const VtScreen& screen() const { return screen_; }

    void send(const std::string& keys) { session_.send(keys); }
    // Reads until the program's first bytes have come.
    void awaitFirstBytes();
    // Reads until the screen shows `text` and then nothing more comes for
    // quietMs; the quiet wait is not part of the time of the last byte.
    Output awaitText(const std::string& text, int quietMs);
    // Reads until nothing more comes for quietMs.
    Output settle(int quietMs) { return awaitText({}, quietMs); }
    // Reads what comes within timeoutMs; returns the number of bytes.
    std::size_t collect(int timeoutMs);
    // Sends the keys that end the program and waits for its end.
    void end(const std::string& keys);
    // Waits up to timeoutMs for the program's end; its wait status, or nothing.
    std::optional<int> awaitEnd(int timeoutMs);

private:
    long read(std::string& into, int timeoutMs);

    Clock::time_point started_;
    PtySession session_;
    VtScreen screen_;
};

}  // namespace kx::bench
