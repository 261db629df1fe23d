/*
 * Decides which beeps ring, and supplies a cheap monotonic time to decide by.
 */
#include "terminal/beep.h"

#include <time.h>

namespace kx {

bool BeepGate::ring(Clock::time_point now) {
    if (lastRung_ && now - *lastRung_ < MERGE_WINDOW) return false;
    // Only a beep that rings moves the window: with beeps at 0, 100, 200 and 250 ms, the first and
    // last ring.
    lastRung_ = now;
    return true;
}

BeepGate::Clock::time_point coarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return BeepGate::Clock::time_point(std::chrono::duration_cast<BeepGate::Clock::duration>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace kx
