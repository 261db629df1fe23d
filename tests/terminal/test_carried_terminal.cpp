/*
 * Sends a CarriedTerminal through carryTerminal and reads it back with carriedTerminalFrom,
 * checking that the shell's modes, the keys read ahead and the unfinished sequence start arrive
 * equal. The tests share sample() and change its keys or pending bytes to reach the bounds. Text
 * that does not parse must come back as no terminal at all, not as a partly filled one.
 */
#include "terminal/carried_terminal.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/handed_screen.h"
#include "console/screen.h"

namespace kx {
namespace {

CarriedTerminal sample() {
    CarriedTerminal terminal;
    terminal.shell.c_lflag = ICANON | ECHO | ISIG;
    terminal.shell.c_cc[VINTR] = 3;
    // The extended key is built from a character list because its first byte is zero, at which a
    // plain string literal would end.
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

// A paste read ahead goes along whole, however long, with the sequence start after it.
TEST(CarriedTerminal, ALongPasteReadAheadGoesAlongWhole) {
    CarriedTerminal sent = sample();
    sent.keys.clear();
    for (int i = 0; i < 100000; ++i) sent.keys.push_back(i % 2 ? "a" : Text{'\0', 'H'});
    auto taken = carriedTerminalFrom(carryTerminal(sent));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->keys, sent.keys);
    EXPECT_EQ(taken->pending, sent.pending);
}

// A paste longer than a handover carries goes along as far as it holds, and
// the largest handover a real screen makes is one its receiver takes.
TEST(CarriedTerminal, APastePastTheHandoversBoundIsCarriedAsFarAsItHolds) {
    CarriedTerminal sent = sample();
    // These keys leave one byte of room. The two-byte key cannot use it, and "b", though it is
    // short enough, must not overtake the key before it.
    sent.keys.assign(HANDED_KEY_BYTES - 1, "a");
    sent.keys.push_back(Text{'\0', 'H'});
    sent.keys.push_back("b");
    sent.pending = std::string(511, '\x1b');
    const Text carried = carryTerminal(sent);
    auto taken = carriedTerminalFrom(carried);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->keys.size(), HANDED_KEY_BYTES - 1) << "a key that does not fit whole stays behind, with those after it";
    EXPECT_EQ(taken->pending, sent.pending);
    const Text bytes = handedScreenBytes({Screen().stateText(), carried});
    EXPECT_LE(bytes.size(), HANDED_SCREEN_LIMIT);
    EXPECT_TRUE(handedScreenFrom(bytes));
}

TEST(CarriedTerminal, MalformedTextIsRefused) {
    const Text good = carryTerminal(sample());
    const auto keysAt = good.find(':') + 1;
    // Keeps the first field intact and gives a keys field of only 00: the zero that starts an
    // extended key, without its second byte.
    const Text cutExtended = good.substr(0, keysAt) + "00:";
    for (const Text& bad : {Text(""), Text("::"), good.substr(0, good.find(':')), good.substr(2), Text("zz") + good.substr(2),
                            cutExtended}) {
        EXPECT_FALSE(carriedTerminalFrom(bad)) << bad;
    }
}

}  // namespace
}  // namespace kx
