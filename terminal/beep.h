#pragma once
// The bell: beeps that come less than a quarter second after the last one
// rung are merged into it.
#include <chrono>
#include <optional>

namespace kx {

class BeepGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto MERGE_WINDOW = std::chrono::milliseconds(250);

    // True when a beep asked for at `now` rings the bell.
    bool ring(Clock::time_point now);

private:
    std::optional<Clock::time_point> lastRung_;
};

// The time to within a few milliseconds, for the gate: it costs much less
// than an exact reading, and a program may beep at every key of a long paste.
BeepGate::Clock::time_point coarseNow();

}  // namespace kx
