// The code file: its form read back as written, a text changed since it was
// coded, codings past the text's end, and numbers past the 16-bit range.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/code_store.h"
#include "analysis/code_tables.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

const NamedText POEM{"poem.txt", "poem.txt"};

TEST(CodeFile, ReadsBackWhatItWritesWithNumbersOfAnyLength) {
    CodeFile file{{123456789012ull, 0x0000abcd}, {{1, 3, "ANGER"}, {40000, 99999999999ull, "LONG-RUN_2"}}};
    const std::string bytes = codeFileBytes(file);
    EXPECT_EQ(bytes, "KXCOD 1 123456789012 0000abcd\r\n1 3 ANGER\r\n40000 99999999999 LONG-RUN_2\r\n");
    auto back = parseCodeFile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stamp, file.stamp);
    EXPECT_EQ(back->codings, file.codings);
    // A digit text beyond 64 bits is a line past the end of any text, not a wrap.
    auto huge = parseCodeFile("KXCOD 1 5 00000000\n1 123456789012345678901234567890 X\n");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->codings[0].last, UINT64_MAX);
}

TEST(CodeFile, RefusesWhatIsNoCodeFile) {
    for (const char* bytes : {"", "poem\r\n", "KXCOD 1 12\r\n", "KXCOD 1 12 xyz\r\n", "KXCOD 1 3 00000000\r\n5 2 A\r\n",
                              "KXCOD 1 3 00000000\r\n0 2 A\r\n", "KXCOD 1 3 00000000\r\n1 2 a/b\r\n"})
        EXPECT_FALSE(parseCodeFile(bytes)) << bytes;
}

TEST(CodeFile, CrcIsIeee) { EXPECT_EQ(crc32(0, "123456789"), 0xCBF43926u); }

TEST(CodeStore, RoundTripWithAChangedTextAndACodingPastItsEnd) {
    TempDir dir;
    Rig rig;
    writeFile("poem.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    {
        CodeStore store(rig.console, POEM);
        EXPECT_FALSE(store.textChanged());
        store.add({2, 3, "ANGER"});
        store.add({4, 4, "JOY"});
        store.add({2, 3, "ANGER"});  // once only
    }
    EXPECT_EQ(readFile("poem.txt.cod"), "KXCOD 1 23 c7e4b7e7\r\n2 3 ANGER\r\n4 4 JOY\r\n");

    writeFile("poem.txt", "one\r\ntwo\r\n");  // edited: lines 3 and 4 are gone
    CodeStore store(rig.console, POEM);
    EXPECT_TRUE(store.textChanged());
    ASSERT_EQ(store.codings().size(), 2u);

    const ResultTable table = codedTable(POEM, {"one", "two"}, store.codings());
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[1].text.substr(0, 8), "    2  t");
    EXPECT_NE(table.rows[1].text.find("[ANGER]"), std::string::npos);
    EXPECT_EQ(table.rows[2].text, "  ---  lines 2-3 past the end of the text  [ANGER]");
    EXPECT_EQ(table.rows[3].text, "  ---  lines 4-4 past the end of the text  [JOY]");

    // The next change writes the new stamp and keeps the codings it cannot place.
    store.remove({4, 4, "JOY"});
    EXPECT_FALSE(store.textChanged());
    auto back = parseCodeFile(readFile("poem.txt.cod"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stamp.size, 10u);
    EXPECT_EQ(back->codings, (std::vector<Coding>{{2, 3, "ANGER"}}));
}

TEST(CodeStore, AChangeGoesOntoWhatAnotherProgramWrote) {
    TempDir dir;
    Rig rig;
    writeFile("poem.txt", "one\n");
    CodeStore store(rig.console, POEM);
    store.add({1, 1, "MINE"});
    writeFile("poem.txt.cod", "KXCOD 1 4 00000000\r\n1 1 MINE\r\n1 1 THEIRS\r\n");
    store.add({1, 1, "MORE"});
    auto back = parseCodeFile(readFile("poem.txt.cod"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->codings, (std::vector<Coding>{{1, 1, "MINE"}, {1, 1, "THEIRS"}, {1, 1, "MORE"}}));
}

TEST(CodeStore, LeavesAFileThatIsNoCodeFileAlone) {
    TempDir dir;
    Rig rig;
    writeFile("poem.txt", "one\n");
    writeFile("poem.txt.cod", "my own notes\n");
    EXPECT_THROW(CodeStore(rig.console, POEM), CodeFileFault);
    EXPECT_EQ(readFile("poem.txt.cod"), "my own notes\n");
}

TEST(CodeStore, StateFolderNameHoldsTheWholePath) {
    TempDir dir;
    ScopedEnv state("XDG_STATE_HOME", std::filesystem::absolute("state").string());
    EXPECT_EQ(stateCodeFilePath("/srv/corpus 1/poem.txt", true),
              std::filesystem::absolute("state").string() + "/kovex/%srv%corpus 1%poem.txt.cod");
}

}  // namespace
}  // namespace kx::test
