/*
 * Checks that a HandedScreen survives being turned into bytes and back, and that the text made
 * from a process number and a descriptor gives up the descriptor only when read with that same
 * number.
 */
#include "console/handed_screen.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(HandedScreen, BytesComeThroughWholeAndAnythingElseIsRefused) {
    // The lengths are given because both texts hold a NUL, where a plain literal would end.
    const HandedScreen sent{Text("kx1:\0\x07\xff:", 8), Text("modes:keys:\0", 12)};
    const Text bytes = handedScreenBytes(sent);
    auto taken = handedScreenFrom(bytes);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->screen, sent.screen);
    EXPECT_EQ(taken->terminal, sent.terminal);
    EXPECT_EQ(handedScreenFrom(handedScreenBytes({"", ""}))->screen, "");
    for (const Text& bad : {Text(), Text("kxh1"), bytes.substr(0, 10), "x" + bytes.substr(1), Text("kxh1\xff\xff\xff\x7fshort")})
        EXPECT_FALSE(handedScreenFrom(bad)) << bad;
}

TEST(HandedScreen, TheDescriptorReachesOnlyTheProcessItNames) {
    const Text value = handoverValue(4242, 5);
    EXPECT_EQ(handedDescriptor(value, 4242), 5);
    EXPECT_FALSE(handedDescriptor(value, 424)) << "a later program that inherits it ignores it";
    EXPECT_FALSE(handedDescriptor(value, 42420));
    // The last value is too large for a 32-bit int.
    for (const char* bad : {"", "4242", "4242:", "4242:x", "4242:5x", "4242:-1", "-4242:5", " 4242:5", "4242;5",
                            "4242:99999999999"})
        EXPECT_FALSE(handedDescriptor(bad, 4242)) << bad;
}

}  // namespace
}  // namespace kx
