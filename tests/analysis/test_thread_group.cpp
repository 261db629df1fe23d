// Work side by side: whatever a thread throws comes back to the caller
// after every thread has joined, whichever share it was.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "analysis/thread_group.h"
#include "console/run_error.h"

namespace kx::test {
namespace {

TEST(SideBySide, AThrowingShareIsRethrownAfterTheOthersEnded) {
    for (const std::size_t thrower : {std::size_t{0}, std::size_t{3}}) {
        std::atomic<int> ended{0};
        const auto run = [&] {
            sideBySide(5, [&](std::size_t k) {
                if (k == thrower) throw RunError{OUT_OF_MEMORY, 1};
                ended.fetch_add(1);
            });
        };
        EXPECT_THROW(run(), RunError) << "share " << thrower;
        EXPECT_EQ(ended.load(), 4) << "share " << thrower;
    }
}

TEST(ThreadGroup, KeepsTheFirstFailureAndSaysSoWhileRunning) {
    ThreadGroup group;
    ASSERT_TRUE(group.start([] { throw std::bad_alloc(); }));
    group.wait(std::chrono::milliseconds(1), [] {});
    EXPECT_TRUE(group.failed());
    EXPECT_THROW(group.join(), std::bad_alloc);
    EXPECT_NO_THROW(group.join());  // thrown once
}

}  // namespace
}  // namespace kx::test
