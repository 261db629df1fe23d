// Console screen operations, Ctrl+Break, program control and idle detection.
#include <gtest/gtest.h>

#include <deque>

#include "console/number_text.h"
#include "tests/support/headless.h"

namespace kx {
namespace {

using test::cellColor;
using test::rowText;
using test::RunOutcome;

// `shown` has the text digit first and the background digit second. A letter in lower case marks a
// text colour of 16 or more.
struct ColorCase {
    int text, background, border;
    const char* shown;  // cellColor of a printed character
};

class SetColor : public testing::TestWithParam<ColorCase> {};

TEST_P(SetColor, SetsAttributeAndBorder) {
    const ColorCase c = GetParam();
    test::Rig rig;
    test::runHeadless(rig, [&](Console& console) {
        console.setColor(c.text, c.background, c.border);
        console.printText("x");
    });
    EXPECT_EQ(cellColor(rig.console.screen(), 1, 1), c.shown);
    EXPECT_EQ(rig.console.screen().borderColor(), c.border);
}

// Backgrounds from 8 up are accepted but lose 8: 9 is shown as 1, 8 as 0 and 15 as 7. Text colour
// 30 is 16 + 14 and is shown as a small e, 31 as a small f. For 16 the digit is 0, which has no
// lower case to show the difference.
INSTANTIATE_TEST_SUITE_P(Cases, SetColor,
                         testing::Values(ColorCase{7, 0, 0, "70"}, ColorCase{14, 1, 2, "E1"}, ColorCase{7, 9, 0, "71"},
                                         ColorCase{15, 15, 15, "F7"}, ColorCase{16, 0, 4, "00"},
                                         ColorCase{30, 8, 1, "e0"}, ColorCase{31, 7, 0, "f7"}));

// Runs `operation` after painting in yellow on blue; it must stop with error 5,
// reported in light grey on black on the next row.
void expectError5(const std::function<void(Console&, int&)>& operation, const char* name) {
    test::Rig rig;
    // Filled in by the operation with the source line of its failing call, because the error
    // report names that line.
    int line = 0;
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        console.setColor(14, 1, 2);
        console.locate(3, 1);
        console.printText("before");
        operation(console, line);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop) << name;
    const Text report = "Error 5  at pgm-ctr:" + printedNumber(line);
    const Screen& screen = rig.console.screen();
    // One character more than the report is compared, so that a longer line number or leftover
    // text behind it would be noticed.
    EXPECT_EQ(rowText(screen, 4).substr(0, report.size() + 1), report + " ") << name;
    Text lightGreyOnBlack;
    for (std::size_t i = 0; i < report.size(); ++i) lightGreyOnBlack += "70";
    EXPECT_EQ(test::rowColors(screen, 4).substr(0, lightGreyOnBlack.size()), lightGreyOnBlack) << name;
    // The report has its own colours, but what was painted before keeps yellow on blue and the
    // border stays as it was set.
    EXPECT_EQ(cellColor(screen, 3, 1), "E1") << name;
    EXPECT_EQ(screen.borderColor(), 2) << name;
}

TEST(SetColor, OutOfRangeIsError5) {
    // Each case puts one value just outside its range and keeps the others valid. The ranges are 0
    // to 31 for text, 0 to 15 for background and 0 to 15 for the border.
    const struct {
        int text, background, border;
    } cases[] = {{32, 0, 0}, {-1, 0, 0}, {7, 16, 0}, {7, -1, 0}, {7, 0, 16}, {7, 0, -1}};
    for (const auto& c : cases)
        expectError5(
            [&](Console& console, int& line) {
                // The call must stay on the line directly below this one, or the expected line
                // number no longer matches the reported one.
                line = __LINE__ + 1;
                console.setColor(c.text, c.background, c.border);
            },
            "setColor");
}

TEST(Locate, OutOfRangeIsError5) {
    // The values next to the limits, rows 1 to 25 and columns 1 to 80, and one pair with both
    // wrong.
    const std::pair<int, int> cases[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}};
    for (const auto& [row, column] : cases)
        expectError5(
            [&](Console& console, int& line) {
                // The same pairing as for setColor: the next line must be the failing call.
                line = __LINE__ + 1;
                console.locate(row, column);
            },
            "locate");
}

// Printing in the last cell must not scroll the screen at once, otherwise z would no longer be in
// row 25.
TEST(Locate, TheCornersAreAllowed) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        console.locate(25, 80);
        console.printText("z");
        console.locate(1, 1);
        console.printText("a");
    });
    EXPECT_EQ(rig.console.screen().cell(25, 80).code, 'z');
    EXPECT_EQ(rig.console.screen().cell(1, 1).code, 'a');
}

// From column 78 three cells are left. " 15 " with its leading and trailing blank needs four, so
// it moves whole to row 6 and leaves row 5 blank. "-3 " needs exactly three and stays. The 0 that
// follows then begins row 9.
TEST(PrintNumber, TheTrailingBlankCountsForTheFitRule) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        console.locate(5, 78);
        console.printNumber(15);
        console.locate(8, 78);
        console.printNumber(-3);
        console.printNumber(0);
    });
    const Screen& screen = rig.console.screen();
    EXPECT_EQ(rowText(screen, 5).substr(77), "   ");
    EXPECT_EQ(rowText(screen, 6).substr(0, 5), " 15  ");
    EXPECT_EQ(rowText(screen, 8).substr(77), "-3 ");
    EXPECT_EQ(rowText(screen, 9).substr(0, 4), " 0  ");
}

TEST(PrintText, ControlsAndGlyphs) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        // The literal is split because a hex escape takes in the hex digits that follow it, and b
        // is one. Code 27 is printed as a character and fills a cell, while '\r' moves to the
        // start of the next row.
        console.printText("a\x1b" "b\rc");
        console.printLine("d");
        console.printText("e");
        console.newLine();
        console.printText("f");
    });
    const Screen& screen = rig.console.screen();
    EXPECT_EQ(rowText(screen, 1).substr(0, 4), "a\x1b" "b ");
    EXPECT_EQ(rowText(screen, 2).substr(0, 3), "cd ");
    EXPECT_EQ(rowText(screen, 3).substr(0, 2), "e ");
    EXPECT_EQ(rowText(screen, 4).substr(0, 2), "f ");
}

TEST(InitConsole, ResetsTheAttributeAndPendingWrapOnly) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        console.setColor(14, 1, 3);
        console.locate(1, 1);
        console.printText("top");
        console.locate(24, 80);
        console.printText("x");  // the wrap is held back
        // If the held-back wrap survived this call, y would go to the next row instead of over the
        // x. The text, the border and the cursor position are kept; the colours go back to 7 on 0.
        console.initConsole();
        console.printText("y");  // written in place, nothing scrolls
    });
    const Screen& screen = rig.console.screen();
    EXPECT_EQ(rowText(screen, 1).substr(0, 3), "top");
    EXPECT_EQ(screen.cell(24, 80).code, 'y');
    EXPECT_EQ(cellColor(screen, 24, 80), "70");
    EXPECT_EQ(screen.borderColor(), 3);
    // Writing y in column 80 holds back a new wrap, so this flag comes from y and not from x.
    EXPECT_TRUE(screen.wrapPending());
}

TEST(Beep, DirectAndByCode7) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        console.beep();
        console.printText("a\a\ab");
    });
    // One direct beep and two from the printed text. Code 7 takes no cell, so a and b stand side
    // by side.
    EXPECT_EQ(rig.display.beeps, 3);
    EXPECT_EQ(rowText(rig.console.screen(), 1).substr(0, 3), "ab ");
}

// `notices` says whether the operation is a point at which a pending break ends the program.
struct BreakCase {
    const char* name;
    std::function<void(Console&)> operation;
    bool notices;
};

class Break : public testing::TestWithParam<BreakCase> {};

TEST_P(Break, ActsOnlyWherePrintingOrTakingAKey) {
    test::Rig rig;
    // The keys behind the break serve two checks: readKeyNoWait has a key to take, and the script
    // can be seen to be emptied when the break is acted on.
    for (const Text& key : {test::BREAK, Text("k"), Text("k")}) rig.keys.add(key);
    // Stays false when the break leaves the program from inside the operation, since the line that
    // sets it is then not reached.
    bool continued = false;
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        console.locate(2, 2);
        GetParam().operation(console);
        continued = true;
    });
    if (GetParam().notices) {
        EXPECT_EQ(outcome.kind, RunOutcome::Ended);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_FALSE(continued);
        EXPECT_EQ(rig.keys.remaining(), 0u) << "waiting keys discarded";
        EXPECT_EQ(rowText(rig.console.screen(), 2), Text(80, ' ')) << "nothing printed";
    } else {
        EXPECT_TRUE(continued);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Break,
    testing::Values(BreakCase{"printText", [](Console& c) { c.printText("x"); }, true},
                    BreakCase{"printLine", [](Console& c) { c.printLine("x"); }, true},
                    BreakCase{"printNumber", [](Console& c) { c.printNumber(5); }, true},
                    BreakCase{"readKeyNoWait", [](Console& c) { c.readKeyNoWait(); }, true},
                    BreakCase{"newLine", [](Console& c) { c.newLine(); }, false},
                    BreakCase{"locate", [](Console& c) { c.locate(3, 3); }, false},
                    BreakCase{"setColor", [](Console& c) { c.setColor(1, 2, 3); }, false},
                    BreakCase{"clearScreen", [](Console& c) { c.clearScreen(); }, false}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Here the break stands alone, with no key behind it. The poll returns an empty key and the
// program goes on, and the print that follows ends it before x reaches the screen. The starting
// value "unset" shows that the poll did return.
TEST(Break, PollingWithoutAKeyDoesNotNoticeItUntilAPrint) {
    test::Rig rig;
    rig.keys.add(test::BREAK);
    Text key = "unset";
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        key = console.readKeyNoWait();
        console.printText("x");
    });
    EXPECT_EQ(key, "");
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(rowText(rig.console.screen(), 1), Text(80, ' '));
}

TEST(RunChildCommand, FlushesBeforeAndRepaintsAfterKeepingTheModel) {
    test::Rig rig;
    int flushesAtChild = -1;
    int invalidationsAtChild = -1;
    // Runs for both children and overwrites its values, so what is checked below was seen at the
    // second child.
    rig.processes.onChild = [&](const Text&) {
        flushesAtChild = rig.display.flushes;
        invalidationsAtChild = rig.display.invalidations;
    };
    int flushesBefore = 0;
    test::runHeadless(rig, [&](Console& console) {
        console.setColor(14, 1, 2);
        console.locate(7, 9);
        console.printText("kept");
        flushesBefore = rig.display.flushes;
        console.runChildCommand("edkx.exe");
        console.runChildCommand("");
        console.printText("!");
    });
    EXPECT_EQ(rig.processes.children, (std::vector<Text>{"edkx.exe", ""}));
    // One flush before each child makes two. At the second child one invalidation has happened,
    // the one after the first child, and the second follows when that child is done.
    EXPECT_EQ(flushesAtChild, flushesBefore + 2);
    EXPECT_EQ(invalidationsAtChild, 1);
    EXPECT_EQ(rig.display.invalidations, 2);
    const Screen& screen = rig.console.screen();
    // The "!" lands in column 13, right behind "kept" and in the same colours, so cursor and
    // attribute came through both children.
    EXPECT_EQ(rowText(screen, 7).substr(8, 6), "kept! ");
    EXPECT_EQ(cellColor(screen, 7, 13), "E1");
}

TEST(TransferToModule, FlushesThenTransfers) {
    test::Rig rig;
    int flushesBefore = -1;
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        // Read inside the program just before the transfer, so that the flush counted afterwards
        // belongs to the transfer itself.
        flushesBefore = rig.display.flushes;
        console.transferToModule("pthkx.tbc");
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Transfer);
    EXPECT_EQ(outcome.module, "pthkx.tbc");
    EXPECT_GT(rig.display.flushes, flushesBefore);
}

// The transfer fails before the current program is given up, so that program can still report the
// error on its own screen, with the line of its call.
TEST(TransferToModule, AMissingModuleIsReportedByTheCurrentProgram) {
    test::Rig rig;
    rig.processes.missingModules = {"frmKx.tbc"};
    int line = 0;
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        line = __LINE__ + 1;
        console.transferToModule("frmKx.tbc");
    });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    EXPECT_EQ(rowText(rig.console.screen(), 2).substr(0, 20), "Error 53  at pgm-ctr");
    // The first 20 characters are compared above, position 20 is the colon, and the line number
    // starts at 21.
    EXPECT_EQ(rowText(rig.console.screen(), 2).substr(21, printedNumber(line).size()), printedNumber(line));
}

// Keys already typed are found by any poll; keys that arrive later only by a
// poll that waits. Records every timeout asked for.
class RecordingKeys : public KeySource {
public:
    // `waiting` is served first and `arriving` just when it is empty. A timeout of 0 does not
    // reach the arriving keys, while -1 and 250 both do. Nothing really sleeps: the requested
    // times are recorded and the tests compare those.
    std::optional<Text> poll(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        std::deque<Text>& from = !waiting.empty() ? waiting : arriving;
        if (from.empty() || (timeoutMs == 0 && &from == &arriving)) return std::nullopt;
        Text key = from.front();
        from.pop_front();
        return key;
    }
    bool takeBreak() override { return false; }
    void discardWaiting() override { waiting.clear(); }

    std::deque<Text> waiting;
    std::deque<Text> arriving;
    std::vector<int> timeouts;
};

// The console is declared last because it is built from the members above it. They must exist
// before it and be destroyed after it.
struct IdleRig {
    RecordingKeys keys;
    test::HeadlessDisplay display;
    test::FakeProcesses processes;
    FileTable files;
    Console console{keys, display, processes, files};
};

void drawMenu(Console& console) {
    console.locate(1, 1);
    console.printText("MENU");
}

// A pass that changed nothing but beeped waits one tone at most, so a loop
// that beeps on every pass goes on sounding.
TEST(IdleDetection, WaitsOnlyWhenThePassChangedNothing) {
    // The order of the rows matters, because each pass is compared with the screen the one before
    // it left. `polls` lists the timeouts asked for: a second 0 means the pass changed something
    // and must not wait, -1 that it may wait without limit, 250 that it beeped.
    const struct {
        const char* pass;
        std::function<void(Console&)> draw;
        std::vector<int> polls;
    } passes[] = {
        {"first pass", drawMenu, {0, 0}},
        {"same menu", drawMenu, {0, -1}},
        {"same menu again", drawMenu, {0, -1}},
        {"cleared and drawn again", [](Console& c) { c.clearScreen(); drawMenu(c); }, {0, -1}},
        {"cursor ends elsewhere", [](Console& c) { drawMenu(c); c.locate(10, 10); }, {0, 0}},
        {"same with the cursor there", [](Console& c) { drawMenu(c); c.locate(10, 10); }, {0, -1}},
        {"menu recoloured", [](Console& c) { c.setColor(14, 1, 0); drawMenu(c); c.locate(10, 10); }, {0, 0}},
        {"border only", [](Console& c) { c.setColor(14, 1, 5); drawMenu(c); c.locate(10, 10); }, {0, 0}},
        {"colour set, nothing painted", [](Console& c) { c.setColor(2, 0, 5); c.locate(10, 10); }, {0, -1}},
        {"painted in it", [](Console& c) { drawMenu(c); c.locate(10, 10); }, {0, 0}},
        {"same, but beeped", [](Console& c) { drawMenu(c); c.locate(10, 10); c.beep(); }, {0, 250}},
        {"same, with a bell printed", [](Console& c) { drawMenu(c); c.printText("\a"); c.locate(10, 10); }, {0, 250}},
        {"same, quiet again", [](Console& c) { drawMenu(c); c.locate(10, 10); }, {0, -1}},
    };
    IdleRig rig;
    for (const auto& pass : passes) {
        rig.keys.timeouts.clear();
        // Filled again for each pass, since a pass that waits takes the key and one that does not
        // wait leaves it.
        rig.keys.arriving = {"k"};
        const int flushes = rig.display.flushes;
        // What counts is the finished screen and not the work done on it: clearing and drawing the
        // same menu is no change. A moved cursor, new colours or a new border are changes, but a
        // colour that is set and not yet used is none until something is painted in it.
        pass.draw(rig.console);
        const Text key = rig.console.readKeyNoWait();
        EXPECT_EQ(rig.keys.timeouts, pass.polls) << pass.pass;
        EXPECT_EQ(key, pass.polls.back() != 0 ? "k" : "") << pass.pass;
        // The flush comes once per pass whether or not it waits, so a changed screen is shown even
        // when the loop runs on.
        EXPECT_EQ(rig.display.flushes, flushes + 1) << pass.pass;
    }
}

TEST(IdleDetection, AWaitingKeyComesAtOnceWithoutAFlush) {
    IdleRig rig;
    rig.keys.waiting = {"a", "b"};
    drawMenu(rig.console);
    EXPECT_EQ(rig.console.readKeyNoWait(), "a");
    drawMenu(rig.console);
    EXPECT_EQ(rig.console.readKeyNoWait(), "b");
    // A single poll without waiting finds the key each time. The second poll and the flush are
    // needed only when no key is there, so typing ahead is not slowed down by drawing.
    EXPECT_EQ(rig.keys.timeouts, (std::vector<int>{0, 0}));
    EXPECT_EQ(rig.display.flushes, 0);
}

TEST(IdleDetection, LineEntryFlushesAndWaitsForEachKey) {
    IdleRig rig;
    rig.keys.arriving = {"4", "2", "\r"};
    EXPECT_EQ(rig.console.inputNumber("N", true), 42);
    // Line entry waits for its keys from the start, without a first poll at 0. The flush before
    // each of the three keys lets the user see the prompt and the digits typed so far.
    EXPECT_EQ(rig.keys.timeouts, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(rig.display.flushes, 3);
}

}  // namespace
}  // namespace kx
