// A module's menu as the restart point: its screen, its keys, and the ways
// back to it from an entry (Enter alone, a fault to mend, Ctrl+Break).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "console/text_files.h"
#include "modules/module_entries.h"
#include "modules/modules.h"
#include "tests/modules/module_fixture.h"

namespace kx::test {
namespace {

class ModuleMenu : public ::testing::Test {
protected:
    void SetUp() override { writeDemoSettings(); }
    TempDir dir;
    Rig rig;
};

TEST_F(ModuleMenu, ShowsTitleChoicesAndWhatIsInForce) {
    ASSERT_EQ(runModuleHeadless(rig, rankModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 1).substr(19, 4), "RANK");
    EXPECT_EQ(cellColor(s, 1, 20), "E1");
    EXPECT_EQ(rowText(s, 4).substr(9, 21), " Press choice number ");
    EXPECT_EQ(rowColors(s, 4).substr(18, 42), repeat("03", 21));
    EXPECT_EQ(rowText(s, 3).substr(52, 8), "IN FORCE");
    EXPECT_EQ(rowText(s, 6).substr(52, 11), "none chosen");
    EXPECT_EQ(rowText(s, 14).substr(52, 20), "Letter case: ignored");
    EXPECT_EQ(rowText(s, 23).substr(5, 6), "FORMAT");
}

// Once an entry has put texts in force the panel shows them, while the
// module asks for the rest: FORMAT its width, SEARCH its words.
TEST_F(ModuleMenu, ThePanelShowsTheTextsAnEntryPutInForce) {
    const struct {
        ModuleDefinition (*module)();
        const char* entry;
        const char* next;  // the prompt that follows
    } cases[] = {{formatModule, "1", "Width"}, {searchModule, "2", "Words"}};
    writeFile("poem.txt", "Whose woods these are I think I know.\n");
    for (const auto& c : cases) {
        Rig run;
        answer(run, c.entry, "poem.txt");
        ASSERT_EQ(runModuleHeadless(run, c.module).kind, RunOutcome::ScriptUsedUp);
        const Screen& s = run.console.screen();
        EXPECT_NE(screenText(s).find(c.next), std::string::npos) << c.entry;
        EXPECT_EQ(rowText(s, 6).substr(52, 27), "poem.txt" + std::string(19, ' ')) << c.next;
        EXPECT_EQ(cellColor(s, 6, 53), "E1") << c.next;
    }
}

// Six lines or fewer (the Escape line among them) take every second row from
// row 7; more take the rows one after another.
TEST_F(ModuleMenu, ChoicesStandOnEverySecondRowUnlessTheyAreMany) {
    const struct {
        ModuleDefinition (*module)();
        int step;
        std::vector<std::string> lines;
    } cases[] = {
        {searchModule, 1, {"<1> Texts", "<2> Search", "<3> Collocates", "<4> Dispersion", "<5> Letter case: ignored / counts",
                           "<6> Stop list", "<7> Minimum length", "<8> Numbers as words on/off", "<ESC> Back to KOVEX"}},
        {rankModule, 1, {"<1> Texts", "<2> Frequency list", "<3> Stop list", "<4> Minimum length",
                         "<5> Numbers as words on/off", "<6> Letter case: ignored / counts", "<7> Keyness",
                         "<8> Word sequences", "<ESC> Back to KOVEX"}},
    };
    for (const auto& c : cases) {
        Rig run;
        ASSERT_EQ(runModuleHeadless(run, c.module).kind, RunOutcome::ScriptUsedUp);
        const Screen& s = run.console.screen();
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const int row = 7 + c.step * static_cast<int>(i);
            EXPECT_EQ(rowText(s, row).substr(9, c.lines[i].size()), c.lines[i]) << row;
            EXPECT_EQ(cellColor(s, row, 10), "F1");
        }
    }
}

// A choice's key is its number, wherever it stands: SEARCH's <5> turns letter case over.
TEST_F(ModuleMenu, LetterCaseIsTurnedOverAndShownInForce) {
    rig.keys.add("5");
    rig.keys.add("5");
    rig.keys.add("5");
    ASSERT_EQ(runModuleHeadless(rig, searchModule).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.display.beeps, 0);
    EXPECT_EQ(rowText(rig.console.screen(), 14).substr(52, 19), "Letter case: counts");
}

TEST_F(ModuleMenu, OtherKeysBeepAndEscapeGoesBackToTheSuite) {
    rig.keys.add("x");
    rig.keys.add("9");
    rig.keys.add(key::down);
    rig.keys.add(key::esc);
    const RunOutcome outcome = runModuleHeadless(rig, searchModule);
    EXPECT_EQ(rig.display.beeps, 3);
    ASSERT_EQ(outcome.kind, RunOutcome::Transfer);
    EXPECT_EQ(outcome.module, "kovex.exe");
}

TEST_F(ModuleMenu, CommandLettersActOnTheMenu) {
    rig.keys.add(key::ctrl('f'));
    const RunOutcome outcome = runModuleHeadless(rig, formatModule);
    ASSERT_EQ(outcome.kind, RunOutcome::Transfer);
    EXPECT_EQ(outcome.module, "frmKx.tbc");
}

TEST_F(ModuleMenu, EntriesGoBackToTheMenuOrAskAgain) {
    writeFile("Poem.TXT", "a b c\n");
    rig.keys.add("1");
    rig.keys.add(key::enter);  // Enter alone: the menu
    answer(rig, "1", "nothing*.txt");
    ASSERT_EQ(runModuleHeadless(rig, alphabetizeModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 4).substr(5, 35), "Texts (names or patterns, * and ?):");
    EXPECT_EQ(rowText(s, 9).substr(5, 28), "No text matches nothing*.txt");

    // The name typed in another case finds the file, and the panel shows it.
    Rig again;
    answer(again, "1", "poem.txt");
    ASSERT_EQ(runModuleHeadless(again, alphabetizeModule).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rowText(again.console.screen(), 6).substr(52, 8), "poem.txt");
}

// A text or stop list that cannot serve is said with its reason, and the
// same entry is asked again.
TEST_F(ModuleMenu, AnUnreadableTextIsSaidWithItsReason) {
    ::mkdir("folder.txt", 0700);
    writeFile("words.bin", std::string("the\0and\n", 8));
    const struct {
        const char* choice;
        const char* name;
        std::string said;
    } cases[] = {
        {"1", "folder.txt", "folder.txt: is a folder"},
        {"3", "words.bin", "words.bin: a binary file, not read"},
    };
    for (const auto& c : cases) {
        Rig one;
        one.keys.add(c.choice);
        type(one, c.name);
        one.keys.add(key::enter);
        ASSERT_EQ(runModuleHeadless(one, rankModule).kind, RunOutcome::ScriptUsedUp);
        const Screen& s = one.console.screen();
        EXPECT_EQ(rowText(s, 9).substr(5, c.said.size()), c.said);
        EXPECT_EQ(rowText(s, 6).substr(5, 10), std::string(10, ' '));  // the entry, empty again
    }
}

// An analysis that fails says why in words in the panel, and the menu is
// back. A locale name too long for any collation fails RANK.
TEST_F(ModuleMenu, AFailedAnalysisIsSaidInWordsAndGoesBackToTheMenu) {
    writeFile("t.txt", "word\n");
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old != nullptr ? old : "";
    setenv("LC_ALL", std::string(5000, 'x').c_str(), 1);
    rig.keys.add("1");
    type(rig, "t.txt");
    rig.keys.add(key::enter);
    rig.keys.add("2");
    ASSERT_EQ(runModuleHeadless(rig, rankModule).kind, RunOutcome::ScriptUsedUp);
    if (old != nullptr)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 8).substr(9, 18), "<2> Frequency list");
    std::string panel;
    for (int row = 3; row <= 21; ++row) panel += rowText(s, row).substr(52, 27);
    EXPECT_NE(panel.find("no collation for the locale"), std::string::npos) << panel;
}

// An entry that names its default shows it whole inside the menu box, on
// the row below the prompt where the two do not fit on one.
TEST_F(ModuleMenu, EntriesShowTheirDefaultWhole) {
    writeFile("poem.txt", "a b c\n");
    writeFile("woods-and-snow-poem.txt", "a b c\n");
    struct Case {
        ModuleDefinition (*module)();
        std::vector<std::string> typed;
        std::string prompt, below;
    };
    const Case cases[] = {
        {rankModule, {"4"}, "Minimum word length (Enter alone: 1):", ""},
        {formatModule, {"1", "poem.txt", key::enter}, "Width, 20 to 79 (Enter alone: 60):", ""},
        {formatModule, {"1", "woods-and-snow-poem.txt", key::enter, key::enter}, "Write it to:",
         "(Enter alone: woods-and-snow-poem.fmt)"},
        {codeModule, {"2", "a*", key::enter}, "Texts (names or patterns, * and ?):", ""},
        {codeModule, {"1", "poem.txt", key::enter, key::esc, "2", "a*", key::enter},
         "Texts (names or patterns, * and ?):", "(Enter alone: poem.txt)"},
    };
    for (const Case& c : cases) {
        Rig one;
        for (const std::string& k : c.typed) {
            if (k.size() > 1) type(one, k);
            else one.keys.add(k);
        }
        ASSERT_EQ(runModuleHeadless(one, c.module).kind, RunOutcome::ScriptUsedUp);
        const Screen& s = one.console.screen();
        EXPECT_EQ(rowText(s, 4).substr(5, 42), c.prompt + std::string(42 - c.prompt.size(), ' '));
        EXPECT_EQ(rowText(s, 5).substr(5, 42), c.below + std::string(42 - c.below.size(), ' '));
    }
}

TEST_F(ModuleMenu, CtrlBreakInAnEntryGoesBackToTheMenu) {
    rig.keys.add("2");
    type(rig, "half a na");
    rig.keys.add(BREAK);
    rig.keys.add("x");
    ASSERT_EQ(runModuleHeadless(rig, searchModule).kind, RunOutcome::ScriptUsedUp);
    const Screen& s = rig.console.screen();
    EXPECT_EQ(rowText(s, 7).substr(9, 9), "<1> Texts");
    EXPECT_EQ(rowText(s, 4).substr(9, 21), " Press choice number ");
}

// The text being read counts from 1; the share of the texts' bytes read so far follows.
TEST_F(ModuleMenu, ALongRunShowsItsProgressAndABreakStopsIt) {
    writeFile("a.txt", std::string(999, 'a') + "\n");
    writeFile("b.txt", std::string(999, 'b') + "\n");
    ModuleContext ctx{rig.console, loadSettings(rig.console)};
    std::chrono::steady_clock::time_point now{};
    ctx.now = [&now] { return now; };
    AnalysisRun run = analysisRun(ctx, {{"a.txt", "a.txt"}, {"b.txt", "b.txt"}});
    now += std::chrono::milliseconds(199);
    EXPECT_TRUE(run.progress(0, 2));  // a short run shows nothing
    EXPECT_EQ(rowText(rig.console.screen(), 1), std::string(80, ' '));
    {
        std::unique_ptr<TextInput> text = textFiles().openText("a.txt");
        Text bytes;
        text->takeUntil(bytes, 2000, {});
    }
    now += std::chrono::milliseconds(1);
    EXPECT_TRUE(run.progress(0, 2));
    EXPECT_EQ(rowText(rig.console.screen(), 1).substr(0, 50), "Reading texts: 1 of 2, 50%   Ctrl+Break breaks off");
    rig.keys.add(BREAK);
    EXPECT_FALSE(run.progress(1, 2));  // the run stops between texts; the host shows the menu
}

}  // namespace
}  // namespace kx::test
