#include "console/handed_screen.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(HandedScreen, ReachesOnlyTheProcessItNames) {
    const Text value = handedScreenValue(4242, {"kx1:00ff", "modes:keys:"});
    auto handed = handedScreenFor(value, 4242);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->screen, "kx1:00ff");
    EXPECT_EQ(handed->terminal, "modes:keys:");
    EXPECT_FALSE(handedScreenFor(value, 424)) << "a later program that inherits it ignores it";
    EXPECT_FALSE(handedScreenFor(value, 42420));
}

TEST(HandedScreen, MalformedValuesAreIgnored) {
    for (const char* value : {"", "kx1:00ff", "4242", "4242;", "4242;terminal", "-4242;t;s", "x4242;t;s", " 4242;t;s"}) {
        EXPECT_FALSE(handedScreenFor(value, 4242)) << value;
    }
}

}  // namespace
}  // namespace kx
