/*
 * Checks that a beep rings once 250 ms have passed since the last one that rang; refused beeps do
 * not extend the wait, so 499 is refused and 500 rings.
 */
#include "terminal/beep.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(TerminalBeep, BeepsWithinAQuarterSecondOfTheLastRungMerge) {
    using std::chrono::milliseconds;
    BeepGate gate;
    auto t0 = BeepGate::Clock::time_point{} + milliseconds(1000);
    struct {
        int atMs;
        bool rings;
    } steps[] = {{0, true}, {100, false}, {249, false}, {250, true}, {400, false}, {499, false}, {500, true}, {2000, true}};
    for (const auto& step : steps) EXPECT_EQ(gate.ring(t0 + milliseconds(step.atMs)), step.rings) << step.atMs;
}

}  // namespace
}  // namespace kx
