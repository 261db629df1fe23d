#include "terminal/carried_terminal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kx {
namespace {

CarriedTerminal sample() {
    CarriedTerminal terminal;
    terminal.shell.c_lflag = ICANON | ECHO | ISIG;
    terminal.shell.c_cc[VINTR] = 3;
    terminal.keys = {"1", Text{'\0', 'P'}, "\x1b", "\r"};
    terminal.pending = "\x1b[1;";
    return terminal;
}

TEST(CarriedTerminal, ModesAndKeysComeThroughWhole) {
    const CarriedTerminal sent = sample();
    auto taken = carriedTerminalFrom(carryTerminal(sent));
    ASSERT_TRUE(taken);
    EXPECT_EQ(std::memcmp(&taken->shell, &sent.shell, sizeof sent.shell), 0);
    EXPECT_EQ(taken->keys, sent.keys);
    EXPECT_EQ(taken->pending, sent.pending);
}

// A paste read ahead goes along only up to the cap, whole keys only.
TEST(CarriedTerminal, ReadAheadKeysAreCapped) {
    CarriedTerminal sent = sample();
    sent.keys.clear();
    for (std::size_t i = 0; i < MAX_CARRIED_KEY_BYTES; ++i) sent.keys.push_back(i % 2 ? "a" : Text{'\0', 'H'});
    const Text carried = carryTerminal(sent);
    EXPECT_LT(carried.size(), 2 * sizeof(termios) + 4 * MAX_CARRIED_KEY_BYTES + 8);
    auto taken = carriedTerminalFrom(carried);
    ASSERT_TRUE(taken);
    std::size_t bytes = 0;
    for (const Text& key : taken->keys) bytes += key.size();
    EXPECT_LE(bytes, MAX_CARRIED_KEY_BYTES);
    EXPECT_GE(bytes, MAX_CARRIED_KEY_BYTES - 2);
    EXPECT_EQ(taken->keys.front(), (Text{'\0', 'H'}));
    EXPECT_EQ(taken->pending, "") << "a sequence start without the keys before it would be garbage";
}

TEST(CarriedTerminal, MalformedTextIsRefused) {
    const Text good = carryTerminal(sample());
    const auto keysAt = good.find(':') + 1;
    const Text cutExtended = good.substr(0, keysAt) + "00:";
    for (const Text& bad : {Text(""), Text("::"), good.substr(0, good.find(':')), good.substr(2), Text("zz") + good.substr(2),
                            cutExtended}) {
        EXPECT_FALSE(carriedTerminalFrom(bad)) << bad;
    }
}

}  // namespace
}  // namespace kx
