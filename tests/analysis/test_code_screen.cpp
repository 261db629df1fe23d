// CODE on the keys: Ins and Enter code a range, a bad code word is asked
// again, Del removes the coding picked; every change is in the code file at once.
#include <gtest/gtest.h>

#include "analysis/modules.h"
#include "tests/analysis/module_fixture.h"

namespace kx::test {
namespace {

// Codes lines 2-3 of a three-line text, the first code words typed being `words`.
void codeTwoLines(Rig& rig, const std::string& words) {
    rig.keys.add("1");
    type(rig, "poem.txt");
    rig.keys.add(key::enter);
    rig.keys.add(key::down);
    rig.keys.add(key::ins);
    rig.keys.add(key::down);
    rig.keys.add(key::enter);
    type(rig, words);
    rig.keys.add(key::enter);
}

// Gives each test a fresh folder holding the demo settings and one three-line text. The members
// are built before SetUp runs, `dir` ahead of `rig`, and go in the reverse order.
class CodeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        writeDemoSettings();
        writeFile("poem.txt", "one\r\ntwo\r\nthree\r\n");
    }
    TempDir dir;
    Rig rig;
};

// One bad word refuses the whole entry: "anger" is valid, but "sa/d" has a slash, so neither is
// coded.
TEST_F(CodeScreen, ABadCodeWordIsAskedAgainAndNothingIsWritten) {
    codeTwoLines(rig, "anger sa/d");
    // ScriptUsedUp means the module still wanted a key when the script ran out, so the screen read
    // below is the one it was waiting on.
    ASSERT_EQ(runModuleHeadless(rig, codeModule).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rowText(rig.console.screen(), 20).substr(0, 46), "A code word is 1 to 32 letters, digits, _ or -");
    EXPECT_FALSE(rig.console.fileStamp("poem.txt.cod").exists);
}

TEST_F(CodeScreen, CodesAndRemovesWithTheKeys) {
    codeTwoLines(rig, "anger Joy");
    // Both codes lie on the same lines, so Del needs a choice: 1 takes ANGER away and JOY stays.
    rig.keys.add(key::del);
    type(rig, "1");
    rig.keys.add(key::enter);
    ASSERT_EQ(runModuleHeadless(rig, codeModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 3).substr(0, 10), "    2  two");
    // From offset 74 six columns remain of the 80, just enough for " [JOY]". Code words are shown
    // in capitals however they were typed.
    EXPECT_EQ(rowText(s, 3).substr(74), " [JOY]");
    EXPECT_EQ(rowText(s, 4).substr(74), " [JOY]");
    const std::string file = readFile("poem.txt.cod");
    // The header line is skipped, and the rest must be exactly one coding. The run ended without
    // leaving the module, so the removal was written when it was made.
    EXPECT_EQ(file.substr(file.find("\r\n") + 2), "2 3 JOY\r\n");
}

}  // namespace
}  // namespace kx::test
