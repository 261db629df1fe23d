/*
 * Sends control keys to the command bar and checks what each command does to the screen, the
 * processes and the run itself. A run starts at the restart point, draws the frame, takes one key
 * and carries out its command. A transfer, QUIT or an error ends the run, whereas a child command
 * comes back to the restart point, where the next scripted key is taken. When the script has no
 * more keys the run ends as ScriptUsedUp, which is how the tests see that a command returned.
 * Child processes are fakes that record their command line.
 */
#include <gtest/gtest.h>

#include "commandbar/command_bar.h"
#include "tests/commandbar/fixture.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// A minimal host: each arrival at the restart point draws the frame and
// hands the next key to the command bar.
struct BarHost {
    Settings settings = barSettings();
    bool clearsBeforeSearch = false;
    int arrivals = 0;
    int resets = 0;

    // The counters outlive the restarts because they sit in the host and not in the body. A
    // command that returns to the restart point therefore shows as a second arrival, and `resets`
    // tells whether the command asked for the entry to be reset.
    void run(Console& console) {
        CommandHost host{settings, clearsBeforeSearch, [this] { ++resets; }};
        runFromRestartPoint([&] {
            ++arrivals;
            drawFrameAndBar(console, settings);
            Text key;
            while (key.empty()) key = console.readKeyNoWait();
            runCommand(console, host, charCode(key));
        });
    }
};

struct TransferCase {
    char letter;
    const char* module;
};

class TransferTest : public ::testing::TestWithParam<TransferCase> {};

TEST_P(TransferTest, CommandLetterStartsItsModule) {
    Rig rig;
    rig.keys.add(key::ctrl(GetParam().letter));
    BarHost host;
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    // The transfer replaces the program, so no child may have been started. Module names are
    // compared with their exact mix of upper and lower case.
    EXPECT_EQ(outcome.kind, RunOutcome::Transfer);
    EXPECT_EQ(outcome.module, GetParam().module);
    EXPECT_TRUE(rig.processes.children.empty());
}

INSTANTIATE_TEST_SUITE_P(AllTransfers, TransferTest,
                         ::testing::Values(TransferCase{'F', "frmKx.tbc"}, TransferCase{'S', "kwkkx.tbc"},
                                           TransferCase{'C', "cdeKx.TBC"}, TransferCase{'A', "alfKx.tbc"},
                                           TransferCase{'R', "FrqKx.tbc"}, TransferCase{'P', "pthkx.tbc"}));

// The run ends at the transfer, so the screen still shows what SEARCH left: the bar in row 23 if
// the host did not ask for clearing, otherwise nothing of it.
TEST(RunCommand, SearchClearsFirstOnlyWhereTheHostAsks) {
    for (bool clears : {false, true}) {
        Rig rig;
        rig.keys.add(key::ctrl('S'));
        BarHost host;
        host.clearsBeforeSearch = clears;
        runHeadless(rig, [&](Console& c) { host.run(c); });
        const bool frameShown = rowText(rig.console.screen(), 23).find("FORMAT") != std::string::npos;
        EXPECT_EQ(frameShown, !clears);
    }
}

TEST(RunCommand, MissingModuleIsErrorFiftyThree) {
    Rig rig;
    rig.processes.missingModules = {"FrqKx.tbc"};
    rig.keys.add(key::ctrl('R'));
    BarHost host;
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    // The missing module stops the program with a reported error and does not bring back the
    // command bar.
    EXPECT_NE(screenText(rig.console.screen()).find("Error 53  at pgm-ctr:"), std::string::npos);
}

TEST(RunCommand, QuitClearsToWhiteOnBlackWithBlackBorder) {
    Rig rig;
    rig.keys.add(key::ctrl('Q'));
    BarHost host;
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(outcome.exitStatus, 0);
    const Screen& screen = rig.console.screen();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(rowText(screen, row), std::string(80, ' '));
        std::string whiteOnBlack;
        for (int i = 0; i < 80; ++i) whiteOnBlack += "F0";
        // "F0" is text colour 15 on background 0. The colours are checked as well as the blanks,
        // since a blank row in the old background would look the same as text.
        EXPECT_EQ(rowColors(screen, row), whiteOnBlack);
    }
    EXPECT_EQ(screen.borderColor(), 0);
}

TEST(RunCommand, DosShowsItsLineRunsTheShellResetsTheEntryAndRestarts) {
    Rig rig;
    rig.keys.add(key::ctrl('D'));
    BarHost host;
    std::string shownDuringChild;
    int borderDuringChild = -1;
    // The screen is captured while the child runs, because the restart draws the frame over the
    // DOS line before the run ends.
    rig.processes.onChild = [&](const Text&) {
        shownDuringChild = rowText(rig.console.screen(), 1);
        borderDuringChild = rig.console.screen().borderColor();
    };
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    ASSERT_EQ(rig.processes.children, std::vector<Text>{""});
    // The message has 29 characters, and 51 blanks fill the row to 80, so nothing of the frame is
    // left in it.
    EXPECT_EQ(shownDuringChild, "Enter EXIT to return to KOVEX" + std::string(51, ' '));
    EXPECT_EQ(borderDuringChild, 0);
    EXPECT_EQ(host.resets, 1);
    // The first arrival takes the key, the second follows the child and finds the script empty.
    // The border is 2 again because the frame was drawn anew.
    EXPECT_EQ(host.arrivals, 2);
    EXPECT_EQ(rig.console.screen().borderColor(), 2);
    EXPECT_NE(rowText(rig.console.screen(), 23).find("QUIT"), std::string::npos);
}

TEST(RunCommand, EditRunsTheEditorCommandWithMenuColours) {
    Rig rig;
    rig.keys.add(key::ctrl('E'));
    BarHost host;
    host.settings.editorCommand = "vi notes.txt";
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.processes.children, std::vector<Text>{"vi notes.txt"});
    // EDIT returns to the restart point as DOS does, but does not ask for a reset of the entry.
    EXPECT_EQ(host.resets, 0);
    EXPECT_EQ(host.arrivals, 2);
}

TEST(RunCommand, EmptyEditorCommandOpensTheShellWithoutTheDosLine) {
    Rig rig;
    rig.keys.add(key::ctrl('E'));
    BarHost host;
    host.settings.editorCommand = "";
    std::string shownDuringChild;
    rig.processes.onChild = [&](const Text&) { shownDuringChild = screenText(rig.console.screen()); };
    runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(rig.processes.children, std::vector<Text>{""});
    // The recorded child is the same as for DOS, so only the screen during the child tells the two
    // commands apart.
    EXPECT_EQ(shownDuringChild.find("Enter EXIT"), std::string::npos);
}

// A failed editor's screen stays, with a notice below it, until a key comes;
// DOS (an interactive shell's status is its last command's) and an empty
// editor command never wait.
TEST(RunCommand, AFailedEditorIsShownUntilAKey) {
    const struct {
        char letter;
        const char* editorCommand;
        bool childFails;
        bool waits;
    } cases[] = {
        {'E', "edkx.exe", true, true},
        {'E', "edkx.exe", false, false},
        {'E', "", true, false},
        {'D', "edkx.exe", true, false},
    };
    for (const auto& c : cases) {
        // The cases share one test body, so the trace names the one that failed.
        SCOPED_TRACE(std::string(1, c.letter) + " '" + c.editorCommand + "' fails=" + std::to_string(c.childFails));
        Rig rig;
        rig.keys.add(key::ctrl(c.letter));
        rig.keys.add(key::ctrl('Q'));  // the key after the child: taken by the notice, or QUIT
        BarHost host;
        host.settings.editorCommand = c.editorCommand;
        rig.processes.childFails = c.childFails;
        RunOutcome outcome = runHeadless(rig, [&](Console& console) { host.run(console); });
        const std::vector<Text> notice{"Press any key to return to KOVEX"};
        EXPECT_EQ(rig.display.lines, c.waits ? notice : std::vector<Text>{});
        // The outcome shows who took Ctrl+Q. With the notice, the key is used up there and the
        // second arrival finds none, so the script is used up. Without it, the second arrival
        // reads the key as QUIT and the run ends. Both ways make two arrivals.
        EXPECT_EQ(outcome.kind, c.waits ? RunOutcome::ScriptUsedUp : RunOutcome::Ended);
        EXPECT_EQ(host.arrivals, 2);
    }
}

TEST(RunCommand, ABreakDuringAFailedEditorEndsWithoutTheNotice) {
    Rig rig;
    rig.keys.add(key::ctrl('E'));
    BarHost host;
    rig.processes.childFails = true;
    // The break is queued from inside the child, so it is already pending when the failed editor
    // returns. It must end the run before the notice is written.
    rig.processes.onChild = [&](const Text&) { rig.keys.add(BREAK); };
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_TRUE(rig.display.lines.empty());
}

// A restart that called itself would deepen the stack with each child. The body is entered once
// per key and once more to find the script empty, which gives 2001 arrivals for 2000 children.
TEST(RunCommand, ManyChildCommandsDoNotNest) {
    Rig rig;
    for (int i = 0; i < 2000; ++i) rig.keys.add(key::ctrl(i % 2 ? 'D' : 'E'));
    BarHost host;
    RunOutcome outcome = runHeadless(rig, [&](Console& c) { host.run(c); });
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(host.arrivals, 2001);
    EXPECT_EQ(rig.processes.children.size(), 2000u);
}

TEST(RunCommand, OnlyTheNineCodesAreCommands) {
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code)
        if (isCommandCode(code)) codes.push_back(code);
    // A control code is the letter's place in the alphabet: A is 1, C 3, D 4, E 5, F 6, P 16, Q
    // 17, R 18 and S 19. The whole range from 0 to 255 is tried, so the plain letters are shown to
    // be no commands.
    EXPECT_EQ(codes, (std::vector<int>{1, 3, 4, 5, 6, 16, 17, 18, 19}));
}

}  // namespace
}  // namespace kx::test
