#include "terminal/beep.h"

namespace kx {

bool BeepGate::ring(Clock::time_point now) {
    if (lastRung_ && now - *lastRung_ < MERGE_WINDOW) return false;
    lastRung_ = now;
    return true;
}

}  // namespace kx
