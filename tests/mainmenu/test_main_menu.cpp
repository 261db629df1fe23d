/*
 * Runs the main menu headless on scripted keys and checks the outcome, the screen's text and
 * colours, the beeps and the programs started. A test writes Kx.Set into a temporary folder,
 * queues keys in a Rig and then runs the menu; with no key left the run ends as ScriptUsedUp and
 * leaves the screen to be examined. Tests that compare two runs take the first as the expected
 * title and use a second Rig in the same folder. The last group gives the menu missing or damaged
 * settings and looks for the error report.
 */
#include <gtest/gtest.h>

#include "mainmenu/main_menu.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Menu 15 on 1, prompt 0 on 3, control keys 14 on 4, border 2.
const std::string SETTINGS = " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 4 \r\n 2 \r\n"
                             "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
                             "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\nedkx.exe\r\n";

class MainMenuTest : public ::testing::Test {
protected:
    // Declared before the rig, so the folder exists before it is built and is removed only after
    // it is gone.
    TempDir dir;
    Rig rig;
    void SetUp() override { writeFile("Kx.Set", SETTINGS); }
    RunOutcome run() { return runHeadless(rig, runMainMenu); }
    const Screen& screen() { return rig.console.screen(); }
};

// Text offsets count columns from 0, while colours take two hex digits a column, foreground first.
// "KOVEX" at text offset 21 therefore has its colours at 42, and F1 is 15 on 1. The prompt's 42
// columns from offset 5 have 84 digits from offset 10, and 03 is 0 on 3.
TEST_F(MainMenuTest, TitleScreen) {
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    const std::string box = std::string(1, '\xba');
    EXPECT_EQ(rowText(screen(), 4).substr(21, 5), "KOVEX");
    EXPECT_EQ(rowColors(screen(), 4).substr(42, 10), repeat("F1", 5));
    EXPECT_EQ(rowText(screen(), 11).substr(5, 42), " Press Control Key and Highlighted Letter ");
    EXPECT_EQ(rowColors(screen(), 11).substr(10, 84), repeat("03", 42));
    EXPECT_EQ(rowColors(screen(), 11).substr(94, 4), "F1F1");
    for (int row = 5; row <= 8; ++row) {
        const std::string text = rowText(screen(), row);
        EXPECT_EQ(text.substr(0, 3), box + " " + box);
        EXPECT_EQ(text.substr(48, 1), box) << "credit line " << row << " must end by column 48";
        // The 45 columns between the frame's two sides must hold some text.
        EXPECT_NE(text.substr(3, 45), std::string(45, ' '));
    }
    EXPECT_EQ(rowText(screen(), 25), std::string(80, ' '));
    EXPECT_EQ(rowColors(screen(), 25), repeat("00", 80));
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 1, false}));
    EXPECT_EQ(screen().borderColor(), 2);
    EXPECT_EQ(screen().cursorRow(), 12);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

// The first run, without keys, gives the screen to compare with. The second feeds all refused keys
// in one go, so the beep total must equal their number, and a key taken for a command would end
// the run otherwise or change the screen.
TEST_F(MainMenuTest, RefusedKeysBeepOnceEachAndChangeNothing) {
    run();
    const std::string before = screenText(screen());
    const std::vector<Text> refused = {key::up,       key::f1,      key::esc,  key::enter,  key::backspace, "\t",
                                       "a",           "7",          key::ctrl('B'), key::ctrl('Z'), key::del};
    Rig again;
    for (const auto& k : refused) again.keys.add(k);
    RunOutcome outcome = runHeadless(again, runMainMenu);
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(again.display.beeps, static_cast<int>(refused.size()));
    EXPECT_EQ(screenText(again.console.screen()), before);
}

// Control C arrives here as an ordinary menu key; a break is the separate BREAK entry used further
// down.
TEST_F(MainMenuTest, ControlCSelectsCode) {
    rig.keys.add(key::ctrl('C'));
    RunOutcome outcome = run();
    EXPECT_EQ(outcome.kind, RunOutcome::Transfer);
    EXPECT_EQ(outcome.module, "cdeKx.TBC");
}

TEST_F(MainMenuTest, SearchClearsTheScreenInMenuColoursBeforeItsTransfer) {
    rig.keys.add(key::ctrl('S'));
    RunOutcome outcome = run();
    EXPECT_EQ(outcome.module, "kwkkx.tbc");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowColors(screen(), row), repeat("F1", 80));
}

// Both keys go into one run, so the title must be back after the first child for the second key to
// be taken. The second child's name is the last line of Kx.Set. Colours are compared apart from
// the text, as a screen redrawn in wrong colours would have the same text.
TEST_F(MainMenuTest, ScreenIsRebuiltAfterDosAndEdit) {
    run();
    const std::string title = screenText(screen());
    std::vector<std::string> titleColors;
    for (int row = 1; row <= 25; ++row) titleColors.push_back(rowColors(screen(), row));
    Rig again;
    again.keys.add(key::ctrl('D'));
    again.keys.add(key::ctrl('E'));
    runHeadless(again, runMainMenu);
    EXPECT_EQ(again.processes.children, (std::vector<Text>{"", "edkx.exe"}));
    EXPECT_EQ(screenText(again.console.screen()), title);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(rowColors(again.console.screen(), row), titleColors[static_cast<std::size_t>(row - 1)]) << row;
    EXPECT_EQ(again.console.screen().borderColor(), 2);
}

// Of the two keys only "a" is handled and beeps. "b" is taken after the break and ends the run, so
// a second beep would mean that the break was noticed too late.
TEST_F(MainMenuTest, BreakEndsWhenTheNextKeyIsTakenLeavingTheTitle) {
    run();
    const std::string title = screenText(screen());
    Rig again;
    // The break comes while the title waits after "a"; "b" is the next key taken.
    again.keys.add("a");
    again.keys.add("b");
    again.keys.add(BREAK);
    RunOutcome outcome = runHeadless(again, runMainMenu);
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(again.display.beeps, 1) << "the key taken after the break is not handled";
    EXPECT_EQ(screenText(again.console.screen()), title);
}

struct BadSettingsCase {
    const char* name;
    std::string bytes;  // empty: no file at all
    int code;
};

// Does not build on MainMenuTest, whose SetUp would write good settings first.
class BadSettingsTest : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadSettingsTest, EndsWithTheErrorReport) {
    TempDir dir;
    if (!GetParam().bytes.empty()) writeFile("Kx.Set", GetParam().bytes);
    Rig rig;
    RunOutcome outcome = runHeadless(rig, runMainMenu);
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    const std::string shown = screenText(rig.console.screen());
    // The blank after the number keeps "Error 5 " from matching "Error 53 ".
    const std::string report = "Error " + std::to_string(GetParam().code) + " ";
    const auto at = shown.find(report);
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_NE(shown.find(" at pgm-ctr:", at), std::string::npos);
    // Each row takes 81 characters in the screen's text, 80 columns and a separator, so offset 0
    // is in row 1 and offset 81 starts row 2.
    const int row = static_cast<int>(at / 81) + 1;
    EXPECT_EQ(cellColor(rig.console.screen(), row, 1), "70");
}

// The damaged files are cut out of SETTINGS by byte offset, so a change to its first lines moves
// these cuts. Its first line takes bytes 0 to 5 and the " 1 " after it bytes 6 to 8, hence
// substr(9); the border's " 2 " takes bytes 32 to 34, hence 32 and 35. The case without a final
// line end loses just the last CR LF and must still fail.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(BadSettingsCase{"Missing", "", 53},
                      BadSettingsCase{"Short", SETTINGS.substr(0, SETTINGS.rfind("edkx.exe")), 62},
                      BadSettingsCase{"NoFinalLineEnd", SETTINGS.substr(0, SETTINGS.size() - 2), 62},
                      BadSettingsCase{"MenuBackgroundSixteen", " 15 \r\n 16 " + SETTINGS.substr(9), 5},
                      BadSettingsCase{"BorderSixteen", SETTINGS.substr(0, 32) + " 16 " + SETTINGS.substr(35), 5}),
    [](const ::testing::TestParamInfo<BadSettingsCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kx::test
