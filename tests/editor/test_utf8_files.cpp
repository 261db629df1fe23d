// A UTF-8 file takes no typed character outside ASCII: stored as a code page
// 437 byte it would leave the file in two encodings.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

TEST_F(EditorTest, AUtf8FileRefusesTypedCharactersOutsideAscii) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<Text> keys;  // on the editing screen, up to the Escape that saves
        int beeps;
        std::string saved;
    };
    const Text e = "\x82";  // a typed e acute, code page 437
    const std::string utf8 = "caf\xc3\xa9\n";
    const std::vector<Case> cases = {
        {"an inserted line", utf8, {key::ins, "n", e, "o", key::enter, key::esc, key::esc}, 1,
         utf8 + "no\n"},
        {"a replacement", utf8 + "x\n", {key::down, key::backspace, "n", e, "o", key::enter, key::esc}, 1,
         utf8 + "no\n"},
        {"a file of code page 437 text", "caf\x82\r\n", {key::ins, e, key::enter, key::esc, key::esc}, 0,
         "caf\x82\r\n\x82\r\n"},
        {"an ASCII file", "cafe\r\n", {key::ins, e, key::enter, key::esc, key::esc}, 0, "cafe\r\n\x82\r\n"},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load(c.file);
        keys(c.keys);
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        EXPECT_EQ(rig().display.beeps, c.beeps) << c.what;
        EXPECT_EQ(readFile("text.txt"), c.saved) << c.what;
        resetScript();
    }
}

}  // namespace
}  // namespace kx::test
