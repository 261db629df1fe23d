// CODE on the keys: Ins and Enter code a range, a bad code word is asked
// again, Del removes the coding picked; every change is in the code file at once.
#include <gtest/gtest.h>

#include "modules/modules.h"
#include "tests/modules/module_fixture.h"

namespace kx::test {
namespace {

// Codes lines 2-3 of a three-line text, the first code words typed being `words`.
void codeTwoLines(Rig& rig, const std::string& words) {
    answer(rig, "1", "poem.txt");
    rig.keys.add(key::down);
    rig.keys.add(key::ins);
    rig.keys.add(key::down);
    rig.keys.add(key::enter);
    type(rig, words);
    rig.keys.add(key::enter);
}

class CodeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        writeDemoSettings();
        // The code files written by hand below carry 17 in their header, the size of this text in
        // bytes (5 + 5 + 7). A change here has to be matched there.
        writeFile("poem.txt", "one\r\ntwo\r\nthree\r\n");
    }
    // Declared before the rig, so the folder is there first and outlives it.
    TempDir dir;
    Rig rig;
};

TEST_F(CodeScreen, ABadCodeWordIsAskedAgainAndNothingIsWritten) {
    // The slash spoils only the second word, yet "anger" is not kept either: one bad word turns
    // down the whole entry.
    codeTwoLines(rig, "anger sa/d");
    // The keys ran out while the module waited for more, so the screen checked next is the prompt
    // it stopped at.
    ASSERT_EQ(runModuleHeadless(rig, codeModule).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rowText(rig.console.screen(), 20).substr(0, 46), "A code word is 1 to 32 letters, digits, _ or -");
    EXPECT_FALSE(rig.console.fileStamp("poem.txt.cod").exists);
}

// A message longer than a row breaks between words, and the file is kept.
TEST_F(CodeScreen, AFileThatIsNoCodeFileIsSaidInWholeWordsAndLeftAlone) {
    writeFile("poem.txt.cod", "garbage\r\n");
    answer(rig, "1", "poem.txt");
    ASSERT_EQ(runModuleHeadless(rig, codeModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    // The first row holds 40 characters; " alone" would make 46, over the 42 compared here, so the
    // word moves down whole.
    EXPECT_EQ(rowText(s, 4).substr(5, 42), "poem.txt.cod is no code file; it is left  ");
    EXPECT_EQ(rowText(s, 5).substr(5, 42), "alone" + std::string(37, ' '));
    EXPECT_EQ(rowText(s, 6).substr(5, 13), "Press any key");
    EXPECT_EQ(readFile("poem.txt.cod"), "garbage\r\n");
}

TEST_F(CodeScreen, CodesAndRemovesWithTheKeys) {
    codeTwoLines(rig, "anger Joy");
    // Del asks which coding of the line goes. Number 1 is ANGER, the first word typed, so JOY must
    // be what stays.
    rig.keys.add(key::del);
    type(rig, "1");
    rig.keys.add(key::enter);
    ASSERT_EQ(runModuleHeadless(rig, codeModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 3).substr(0, 10), "    2  two");
    // The code stands in upper case, however typed, and flush with the right edge: 74 + 6 = 80
    // columns.
    EXPECT_EQ(rowText(s, 3).substr(74), " [JOY]");
    EXPECT_EQ(rowText(s, 4).substr(74), " [JOY]");
    const std::string file = readFile("poem.txt.cod");
    // The header line is cut off and all the rest compared, so a leftover ANGER record would fail
    // here.
    EXPECT_EQ(file.substr(file.find("\r\n") + 2), "H 1 7a6c86f1 11ca8a66 46c5d8f5\r\nC 2 3 JOY\r\n");
}

TEST_F(CodeScreen, RetrievesSegmentsAcrossTextsAndListsTheCodebook) {
    // poem.txt is as coded; notes.txt changed since, and one coding is past its end.
    writeFile("poem.txt.cod", "KXCOD 1 17 416c09cf\r\n2 3 ANGER\r\n1 1 JOY\r\n");
    writeFile("notes.txt", "alpha\nbeta\n");
    writeFile("notes.txt.cod", "KXCOD 1 99 00000000\r\n2 9 ANGST\r\n");
    // Each call gets its own rig, so no keys or screen carry over. An empty `code` skips that
    // prompt, since the codebook asks for texts alone.
    const auto screenAfter = [](const std::string& choice, const std::string& code) {
        Rig run;
        run.keys.add(choice);
        if (!code.empty()) {
            type(run, code);
            run.keys.add(key::enter);
        }
        type(run, "*.txt");
        run.keys.add(key::enter);
        runModuleHeadless(run, codeModule);
        std::vector<std::string> rows;
        for (int row = 1; row <= 8; ++row) {
            std::string text = rowText(run.console.screen(), row);
            // On a blank row the search gives npos, and npos + 1 wraps to 0, which leaves an empty
            // string.
            rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        }
        return rows;
    };
    EXPECT_EQ(screenAfter("2", "ang*"), (std::vector<std::string>{
                                           "RETRIEVE  ANG*  2 segments in 2 texts",
                                           "notes.txt:2-9  ANGST  (past-end)  (the text changed since it was coded)",
                                           "        2  beta",
                                           "           (lines past the end of the text)",
                                           "poem.txt:2-3  ANGER",
                                           "        2  two",
                                           "        3  three",
                                           "",
                                       }));
    EXPECT_EQ(screenAfter("3", ""), (std::vector<std::string>{
                                        "CODEBOOK  3 codes in 2 texts",
                                        "ANGER                             1 segment       2 lines       1 text",
                                        "ANGST                             1 segment       1 line        1 text",
                                        "JOY                               1 segment       1 line        1 text",
                                        "", "", "", "",
                                    }));
}

// M on a line gives one of its codings a memo; <4> gives a code one; both are
// in the code file, and Retrieve and the codebook show them.
TEST_F(CodeScreen, MemosOfACodingAndOfACodeAreKeptAndShown) {
    codeTwoLines(rig, "anger joy");
    rig.keys.add(Text("M"));
    type(rig, "1");
    rig.keys.add(key::enter);
    // The blanks around the memo are dropped before it is stored.
    type(rig, "  first thought ");
    rig.keys.add(key::enter);
    // Esc leaves the text for the menu, where the 4 that follows is a choice.
    rig.keys.add(key::esc);
    answer(rig, "4", "poem.txt");
    type(rig, "joy");
    rig.keys.add(key::enter);
    type(rig, "what joy is");
    rig.keys.add(key::enter);
    ASSERT_EQ(runModuleHeadless(rig, codeModule).kind, RunOutcome::ScriptUsedUp);
    const std::string file = readFile("poem.txt.cod");
    EXPECT_NE(file.find("\r\nS 2 3 ANGER first thought\r\nM JOY what joy is\r\n"), std::string::npos) << file;

    // Fresh rigs have only the code file to take the memos from.
    Rig retrieve;
    answer(retrieve, "2", "anger");
    type(retrieve, "poem.txt");
    retrieve.keys.add(key::enter);
    runModuleHeadless(retrieve, codeModule);
    EXPECT_EQ(rowText(retrieve.console.screen(), 3).substr(0, 23), "    Memo: first thought");
    Rig book;
    answer(book, "3", "poem.txt");
    runModuleHeadless(book, codeModule);
    EXPECT_EQ(rowText(book.console.screen(), 4).substr(0, 21), "    Memo: what joy is");
}

TEST_F(CodeScreen, CoOccurrenceListsTheCodesThatShareLines) {
    writeFile("poem.txt.cod", "KXCOD 1 17 416c09cf\r\n1 3 ANGER\r\n2 3 JOY\r\n3 3 JOY\r\n");
    answer(rig, "5", "poem.txt");
    runModuleHeadless(rig, codeModule);
    EXPECT_EQ(rowText(rig.console.screen(), 1).substr(0, 46), "CO-OCCURRENCE  1 pair of codes in 1 text      ");
    EXPECT_EQ(rowText(rig.console.screen(), 2).substr(0, 72),
              "ANGER                JOY                  2 pairs     2 lines     1 text");
}

}  // namespace
}  // namespace kx::test
