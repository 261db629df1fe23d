// The result viewer on screen: SEARCH's rows with a hit at a line's start
// and at its end, rows cut at the screen's edge, characters shown as one
// cell or a block; and W, which asks before it replaces a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "modules/modules.h"
#include "modules/result_viewer.h"
#include "tests/modules/module_fixture.h"

namespace kx::test {
namespace {

class Viewer : public ::testing::Test {
protected:
    void SetUp() override { writeDemoSettings(); }

    // Shows `table` on the keys given so far.
    void view(ResultTable table, ViewerSetup setup = {}) {
        runHeadless(rig, [&](Console& console) {
            ModuleContext ctx{console, loadSettings(console)};
            viewResults(ctx, table, setup);
        });
    }

    TempDir dir;
    Rig rig;
};

TEST_F(Viewer, KeywordInContextAtALinesStartAndEnd) {
    writeFile("poem.txt", "the calm before\r\ncomes the storm\r\nstorm ends it all\r\n");
    answer(rig, "1", "poem.txt");
    answer(rig, "2", "storm");
    ASSERT_EQ(runModuleHeadless(rig, searchModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 1), "SEARCH  2 hits in 1 text" + std::string(56, ' '));
    // At the end of line 2: the context goes on into line 3.
    EXPECT_EQ(rowText(s, 2), "poem.txt:2         the calm before comes the storm storm ends it all            ");
    // At the start of line 3: the context comes from the lines before it, cut to end at column 44.
    EXPECT_EQ(rowText(s, 3), "poem.txt:3     e calm before comes the storm storm ends it all                  ");
    // The keyword in highlight colours; on the current row, the row is highlighted and the keyword is not.
    EXPECT_EQ(rowColors(s, 3), repeat("F1", 45) + repeat("17", 5) + repeat("F1", 30));
    EXPECT_EQ(rowColors(s, 2), repeat("17", 45) + repeat("F1", 5) + repeat("17", 18) + repeat("F1", 12));
}

TEST_F(Viewer, ATextShownWithItsLineNumbersCountsThemOnRowOne) {
    writeFile("one.txt", "a single line\r\n");
    answer(rig, "2", "one.txt");
    ASSERT_EQ(runModuleHeadless(rig, formatModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 1).substr(0, 16), "one.txt  1 line ");
    EXPECT_EQ(rowText(s, 2).substr(0, 20), "    1  a single line");
}

TEST_F(Viewer, SortKeysReorderTheHits) {
    writeFile("poem.txt", "storm b x\nstorm a y\nz storm\n");
    const auto referencesAfter = [](std::vector<Text> sortKeys) {
        Rig run;
        answer(run, "1", "poem.txt");
        answer(run, "2", "storm");
        for (const Text& k : sortKeys) run.keys.add(k);
        runModuleHeadless(run, searchModule);
        std::string refs;
        for (int row = 2; row <= 4; ++row) refs += rowText(run.console.screen(), row).substr(0, 11);
        return refs;
    };
    EXPECT_EQ(referencesAfter({"2"}), "poem.txt:3 poem.txt:2 poem.txt:1 ");  // nothing right, then a, then b
    EXPECT_EQ(referencesAfter({"2", "1"}), "poem.txt:1 poem.txt:2 poem.txt:3 ");
}

TEST_F(Viewer, MovesAsTheEditorDoes) {
    ResultTable table;
    for (int i = 1; i <= 100; ++i) table.rows.push_back({"row " + std::to_string(i)});
    const auto afterKeys = [&](std::vector<Text> keys) {
        for (const Text& k : keys) rig.keys.add(k);
        view(table);
        int current = 0;
        for (int row = 2; row <= 17; ++row)
            if (cellColor(rig.console.screen(), row, 1) == "17") current = row;
        return rowText(rig.console.screen(), 2).substr(0, 7) + "|" + rowText(rig.console.screen(), current).substr(0, 7);
    };
    EXPECT_EQ(afterKeys({key::pageDown}), "row 16 |row 16 ");
    EXPECT_EQ(afterKeys({key::end}), "row 85 |row 100");
    EXPECT_EQ(afterKeys({key::end, key::pageUp, key::up}), "row 70 |row 84 ");
    EXPECT_EQ(afterKeys({key::down, key::down, key::home}), "row 1  |row 1  ");
    rig.display.beeps = 0;
    afterKeys({key::up});
    EXPECT_EQ(rig.display.beeps, 1);
}

TEST_F(Viewer, CutsWideRowsAndShowsEveryCharacterInOneCell) {
    ResultTable table;
    table.heading = "TEST";
    table.rows = {{std::string(100, 'x')},
                  // decomposed é; a dash and a quote shown as look-alikes, a letter cp437 lacks
                  {"cafe\u0301 \u2014 \u4e2d \u00e9t\u00e9\u2019"},
                  {std::string(10, 'a') + "KEY" + std::string(80, 'b'), 10, 3}};
    view(table);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 3), "caf\x82 - \xfe \x82t\x82'" + std::string(67, ' '));
    EXPECT_EQ(rowText(s, 2), std::string(79, 'x') + "\xaf");
    EXPECT_EQ(rowText(s, 4), std::string(10, 'a') + "KEY" + std::string(66, 'b') + "\xaf");
    EXPECT_EQ(rowColors(s, 4).substr(20, 6), repeat("17", 3));
}

TEST_F(Viewer, WriteAsksBeforeReplacingAndWritesTsvCsvOrTheTextForm) {
    ResultTable table;
    table.heading = "RANK  1 text";
    table.rows = {{"      1         2  caf\u00e9"}};
    table.columns = {{"rank", CellKind::Number}, {"count", CellKind::Number}, {"word", CellKind::Text}};
    table.records = {{"1", "2", "caf\u00e9\tbar"}};
    ViewerSetup setup{WRITE_HELP, "poem.rnk", {LineEnds::CrLf, false}};
    writeFile("old.tsv", "keep me\n");
    rig.keys.add("W");
    rig.keys.add(key::enter);  // the name offered
    rig.keys.add("w");
    type(rig, "old.tsv");
    rig.keys.add(key::enter);
    rig.keys.add("n");  // not replaced
    rig.keys.add("W");
    type(rig, "new.TSV");
    rig.keys.add(key::enter);
    rig.keys.add("W");
    type(rig, "sheet.csv");
    rig.keys.add(key::enter);
    view(table, setup);
    EXPECT_EQ(readFile("poem.rnk"), "RANK  1 text\r\n      1         2  caf\x82\r\n");
    EXPECT_EQ(readFile("old.tsv"), "keep me\n");
    EXPECT_EQ(readFile("new.TSV"), "rank\tcount\tword\n1\t2\tcaf\u00e9 bar\n");
    EXPECT_EQ(readFile("sheet.csv"), "rank,count,word\r\n1,2,caf\u00e9 bar\r\n");
    EXPECT_EQ(rowText(rig.console.screen(), 21).substr(0, 41), "ESC:back to the menu   Written: sheet.csv");
}

TEST_F(Viewer, AWriteThatFailsSaysWhyAndKeepsARescueCopy) {
    ResultTable table;
    table.columns = {{"word", CellKind::Text}};
    table.records = {{"rose"}};
    ::mkdir("out.tsv", 0700);
    rig.keys.add("W");
    type(rig, "out.tsv");
    rig.keys.add(key::enter);
    view(table);
    EXPECT_EQ(rowText(rig.console.screen(), 18).substr(0, 68),
              "out.tsv NOT written (is a folder). Rescue copy: out.tsv.save" + std::string(8, ' '));
    EXPECT_EQ(readFile("out.tsv.save"), "word\nrose\n");
    // Again, and past the message: the results stay, saying so.
    rig.keys.add("W");
    type(rig, "out.tsv");
    rig.keys.add(key::enter);
    rig.keys.add("x");
    view(table);
    EXPECT_EQ(readFile("out.tsv.save.1"), "word\nrose\n");
    EXPECT_EQ(rowText(rig.console.screen(), 21).substr(0, 43), "ESC:back to the menu   NOT written: out.tsv");
}

TEST_F(Viewer, AWriteOntoADeviceOrAFifoIsRefusedWithNoRescueCopy) {
    ResultTable table;
    table.columns = {{"word", CellKind::Text}};
    table.records = {{"rose"}};
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    for (const char* name : {"pipe", "/dev/null"}) {
        rig.keys.add("W");
        type(rig, name);
        rig.keys.add(key::enter);
        view(table);
        const std::string message = std::string(name) + " NOT written (not a regular file)";
        EXPECT_EQ(rowText(rig.console.screen(), 18).substr(0, message.size()), message);
    }
    EXPECT_FALSE(std::filesystem::exists("pipe.save"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null.save"));
}

// The name offered for a run's result: the first text it read, never the
// settings file that * takes in.
TEST(ResultNames, ComeFromTheFirstTextRead) {
    const struct {
        std::vector<NamedText> texts;
        std::vector<TextProblem> skipped;
        Text offered;
    } cases[] = {
        {{{"poem.txt", "poem.txt"}}, {}, "poem.rnk"},
        {{{"Kx.Set", "Kx.Set"}, {"pangrams.txt", "pangrams.txt"}}, {}, "pangrams.rnk"},
        {{{"Corpus/kx.set", "/texts/kx.set"}, {"Corpus/raven.txt", "/texts/raven.txt"}}, {}, "raven.rnk"},
        {{{"bin.dat", "bin.dat"}, {"b.txt", "b.txt"}}, {{"bin.dat", "binary"}}, "b.rnk"},
        {{{"Kx.Set", "Kx.Set"}}, {}, "Kx.rnk"},  // nothing else: the name is still offered
    };
    for (const auto& c : cases) {
        RunReport report;
        report.problems = c.skipped;
        EXPECT_EQ(resultNameOfRun(c.texts, report, "rnk"), c.offered);
    }
}

}  // namespace
}  // namespace kx::test
