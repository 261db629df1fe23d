// A typed Ctrl+Z or line feed never reaches a saved line: a Ctrl+Z would make
// the next load a long file, a line feed would split the line.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

TEST_F(EditorTest, EveryStoredLineDropsTypedCtrlZAndLineFeeds) {
    struct Case {
        const char* what;
        std::vector<Text> keys;  // from the EDIT MENU to the Escape that saves
        std::string saved;
    };
    const Text ctrlZ = key::ctrl('Z');
    const Text lineFeed = key::ctrl('J');
    const std::vector<Case> cases = {
        {"the first line of a new file",
         {"1", "t", "e", "x", "t", ".", "t", "x", "t", key::enter, "Y", ctrlZ, "\"", "a", ",", "b", "\"", lineFeed, "c",
          key::enter, key::esc, key::esc},
         "\"a,b\"c\r\n"},
        {"a replacement",
         {"2", "t", "e", "x", "t", ".", "t", "x", "t", key::enter, key::backspace, "r", ctrlZ, lineFeed, "s",
          key::enter, key::esc},
         "rs\r\ntwo\r\n"},
        {"an inserted line",
         {"2", "t", "e", "x", "t", ".", "t", "x", "t", key::enter, key::ins, "i", lineFeed, ctrlZ, "j", key::enter,
          key::esc, key::esc},
         "one\r\nij\r\ntwo\r\n"},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        writeFile("text.txt", "one\r\ntwo\r\n");
        keys(c.keys);
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        EXPECT_EQ(readFile("text.txt"), c.saved) << c.what;
        resetScript();
    }
}

// The search term is not stored: it is matched as typed, Ctrl+Z included, so
// it finds nothing where "h" alone would find line 2.
TEST_F(EditorTest, ASearchTermKeepsItsCtrlZ) {
    load("plain\r\nwith\r\n");
    keys({key::right, "h", key::ctrl('Z'), key::enter, key::right});
    run();
    EXPECT_EQ(row(20), padded("h\x1a not found below highlighted line"));
}

}  // namespace
}  // namespace kx::test
