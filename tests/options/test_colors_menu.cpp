/*
 * Drives the colours menu with scripted keys and checks the screen, the cursor, the beeps and the
 * settings file. The key "1" opens it from the options menu; there "1" to "3" ask for a text and a
 * background colour and "4" for the border. The picture builders compose the expected menu and
 * charts on top of a blank screen or the shared frame. An accepted value changes the menu's look
 * at once but reaches the file when the menu is left, so the tests look at memory and file
 * separately.
 */
#include <cstdio>

#include "tests/options/options_fixture.h"

namespace kx::test {
namespace {

const char* const MENU_TEXT_PROMPT = "Enter choice for menu text color and return ";
const char* const MENU_BACK_PROMPT = "Enter choice for menu background color and return ";

std::string twoColumns(int value) {
    char field[8];
    std::snprintf(field, sizeof field, "%2d", value);
    return field;
}

// Text colours 0 to 15 give one hex digit and backgrounds 0 to 7 one decimal digit, so 14 on 4
// gives "E4".
std::string colorCode(int text, int back) { return std::string(1, "0123456789ABCDEF"[text]) + char('0' + back); }

Picture colorsMenu(const RoleColors& roles) {
    Picture p = menuFrame(roles);
    // The title is written over the top edge of the outer frame, so it has to follow menuFrame().
    p.put(1, 18, "SET COLORS MENU", roles.controlKey);
    p.put(7, 10, "<1> Choose Menu Colors", roles.menu);
    p.put(9, 10, "<2> Choose Control Key Colors", roles.menu);
    p.put(11, 10, "<3> Choose Prompt Colors", roles.menu);
    p.put(13, 10, "<4> Choose Border Color", roles.menu);
    p.put(15, 10, "<ESC> Exit Set Colors", roles.menu);
    p.put(4, 10, " Press choice number ", roles.prompt);
    return p;
}

// The chart in the fixture colours (menu 15 on 1, prompt background 3), with
// the entry strip of `strip` blanks and `prompt` on row 3.
Picture colorChart(int strip, const std::string& prompt) {
    Picture p = blankScreen("F1");
    p.put(5, 31, "BACKGROUND NUMBER", "F1");
    p.put(6, 1, "TEXT", "F1");
    p.put(7, 1, "NUMBER", "F1");
    p.put(8, 1, "        0         1         2         3         4         5         6         7 ", "F3");
    for (int t = 0; t < 16; ++t) {
        // Blacks out the whole row first; the samples and the row label then colour their own
        // cells and the gaps stay black. Background 7 starts at column 77, so its four characters
        // end exactly in column 80.
        p.fill(9 + t, 1, 80, "00");
        for (int b = 0; b < 8; ++b) p.put(9 + t, 10 * b + 7, twoColumns(t) + twoColumns(b), colorCode(t, b));
        p.put(9 + t, 1, " " + twoColumns(t) + " ", "F7");
    }
    p.fill(25, 1, 80, "F7");
    // The strip is wider than its prompt and shows past the text: 48 cells against 44 characters
    // for the text colour, 52 against 50 for the background.
    p.fill(3, 1, strip, "07");
    p.put(3, 1, prompt, "07");
    return p;
}

using ColorsMenuTest = OptionsTest;

TEST_F(ColorsMenuTest, ShowsTheMenuWithTheCursorOnRow17) {
    EXPECT_EQ(run({"1"}).kind, RunOutcome::ScriptUsedUp);
    expectScreen(screen(), colorsMenu(FIXTURE_ROLES));
    EXPECT_EQ(screen().cursorRow(), 17);
    EXPECT_EQ(screen().cursorColumn(), 23);
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 1, false}));
}

TEST_F(ColorsMenuTest, ChartShowsAllCombinationsInTheirOwnColours) {
    EXPECT_EQ(run({"1", "1"}).kind, RunOutcome::ScriptUsedUp);
    expectScreen(screen(), colorChart(48, MENU_TEXT_PROMPT));
    // These literal rows do not depend on the loop in colorChart(), so they pin the layout
    // independently of it. Text colour t stands on row 9 + t.
    EXPECT_EQ(rowText(screen(), 9), "  0    0 0       0 1       0 2       0 3       0 4       0 5       0 6       0 7");
    EXPECT_EQ(rowText(screen(), 24), " 15   15 0      15 1      15 2      15 3      15 4      15 5      15 6      15 7");
    EXPECT_EQ(screen().cursorRow(), 3);
    EXPECT_EQ(screen().cursorColumn(), 45);
}

TEST_F(ColorsMenuTest, RefusedTextAsksTheTextAgainOnAFreshStrip) {
    // The third "1" and the "6" are the digits of 16, one past the highest text colour.
    run({"1", "1", "1", "6", key::enter});
    EXPECT_EQ(rig.display.beeps, 1);
    expectScreen(screen(), colorChart(48, MENU_TEXT_PROMPT));
}

TEST_F(ColorsMenuTest, RefusedBackgroundAsksOnlyTheBackgroundAgain) {
    // Text 5 is taken and background 8 refused. The strip of 52 cells shows that the program waits
    // at the background prompt and has not gone back to the text.
    run(joined({{"1", "1"}, typed("5"), typed("8")}));
    EXPECT_EQ(rig.display.beeps, 1);
    expectScreen(screen(), colorChart(52, MENU_BACK_PROMPT));
}

// One complete entry for a colour pair. The background follows the text colour in
// SettingsLines::colors, and pairKey must match field: "1" goes with 0, "2" with 4 and "3" with 2.
struct PairCase {
    const char* name;
    Text pairKey;
    std::vector<std::string> entries;  // each typed and ended with Enter
    int field;                         // index of the text colour in SettingsLines::colors
    int text, back;
    int beeps;
};

class ColorPairTest : public OptionsTest, public ::testing::WithParamInterface<PairCase> {};

// The values land in the settings file written when the colours menu is left.
TEST_P(ColorPairTest, StoresThePairAndWritesItOnLeaving) {
    const PairCase& c = GetParam();
    std::vector<Text> keys{"1", c.pairKey};
    // joined() builds a new vector before the assignment, so keys can be one of its own parts.
    for (const auto& entry : c.entries) keys = joined({keys, typed(entry)});
    keys.push_back(key::esc);
    EXPECT_EQ(run(keys).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.display.beeps, c.beeps);
    // Starting from the default lines also pins the other five colours and all thirteen texts as
    // unchanged.
    SettingsLines expected;
    expected.colors[static_cast<std::size_t>(c.field)] = c.text;
    expected.colors[static_cast<std::size_t>(c.field + 1)] = c.back;
    EXPECT_EQ(settingsBytes(), settingsFile(expected));
    // Offset 16 is column 17, where the options menu puts its title, so this shows that Esc went
    // back there.
    EXPECT_EQ(rowText(screen(), 1).substr(16, 16), "SET OPTIONS MENU");
}

// Text 0 on background 0 is stored as 7 on 0, while 0 on 4 stays as typed. The refused 9 does not
// lose the 0 typed before it, so that pair ends as 7 on 0 too. "red" reads as 0, "  11x" as 11 and
// "&HF" as 15; halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4.
INSTANTIATE_TEST_SUITE_P(
    Entries, ColorPairTest,
    ::testing::Values(PairCase{"EnterEnterGivesGreyOnBlack", "1", {"", ""}, 0, 7, 0, 0},
                      PairCase{"TypedValues", "1", {"14", "2"}, 0, 14, 2, 0},
                      PairCase{"Text16Refused", "1", {"16", "3", "5"}, 0, 3, 5, 1},
                      PairCase{"Background8RefusedTextKept", "2", {"12", "8", "4"}, 4, 12, 4, 1},
                      PairCase{"ZeroThenRefusedNineThenZero", "3", {"0", "9", "0"}, 2, 7, 0, 1},
                      PairCase{"BlackOnColourKept", "3", {"0", "4"}, 2, 0, 4, 0},
                      PairCase{"InvisibleSameColourKept", "2", {"4", "4"}, 4, 4, 4, 0},
                      PairCase{"NotANumberIsZero", "1", {"red", "2"}, 0, 0, 2, 0},
                      PairCase{"LeadingBlanksAndTrailingLetters", "2", {"  11x", "3"}, 4, 11, 3, 0},
                      PairCase{"FractionsToNearestEven", "1", {"2.5", "3.5"}, 0, 2, 4, 0},
                      PairCase{"HexNumber", "3", {"&HF", "&H7"}, 2, 15, 7, 0}),
    caseName<PairCase>);

// The roles field holds all three codes after the change. In "Menu", 11 on 0 gives "B0" while the
// other two stay as in FIXTURE_ROLES, so a change that spills into another role fails.
struct RedrawCase {
    const char* name;
    Text pairKey;
    std::string text, back;
    RoleColors roles;
};

class ColorRedrawTest : public OptionsTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(ColorRedrawTest, MenuIsRedrawnInTheNewColours) {
    const RedrawCase& c = GetParam();
    run(joined({{"1", c.pairKey}, typed(c.text), typed(c.back)}));
    expectScreen(screen(), colorsMenu(c.roles));
    EXPECT_EQ(settingsBytes(), fixtureFile()) << "written only when the colours menu is left";
}

INSTANTIATE_TEST_SUITE_P(Pairs, ColorRedrawTest,
                         ::testing::Values(RedrawCase{"Menu", "1", "11", "0", {"B0", "03", "E4"}},
                                           RedrawCase{"ControlKey", "2", "10", "5", {"F1", "03", "A5"}},
                                           RedrawCase{"Prompt", "3", "12", "6", {"F1", "C6", "E4"}}),
                         caseName<RedrawCase>);

Picture borderChart(const std::string& promptRow) {
    Picture p = blankScreen("F1");
    for (int c = 0; c < 8; ++c) {
        p.put(7 + c, 1, "║", "F7");
        // Text and background share the colour, which gives a solid bar of ten cells. The number
        // has to come after it, or this fill() would turn its cells from 15 on c back to c on c.
        p.fill(7 + c, 2, 10, colorCode(c, c));
        p.put(7 + c, 5, " " + std::to_string(c) + " ", colorCode(15, c));
        p.put(7 + c, 12, "║", "F7");
    }
    p.fill(4, 1, 35, "03");
    p.put(4, 1, promptRow, "03");
    return p;
}

TEST_F(ColorsMenuTest, BorderChartAndPrompt) {
    EXPECT_EQ(run({"1", "4"}).kind, RunOutcome::ScriptUsedUp);
    expectScreen(screen(), borderChart("Enter choice for border color "));
    EXPECT_EQ(rowText(screen(), 10), cp437("║    3     ║") + std::string(68, ' '));
    EXPECT_EQ(screen().cursorColumn(), 31);
}

class RefusedBorderTest : public OptionsTest, public ::testing::WithParamInterface<std::string> {};

// The refused value is asked again and never reaches the border.
TEST_P(RefusedBorderTest, AsksAgainOnAFreshStripWithTheOldBorder) {
    EXPECT_EQ(run(joined({{"1", "4"}, typed(GetParam())})).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.display.beeps, 1);
    expectScreen(screen(), borderChart("Enter choice for border color "));
    EXPECT_EQ(screen().borderColor(), 2);
}

// 8 is the first value past the border colours. 32767 is the largest signed 16-bit number, so it
// is still refused with a beep; larger ones stop the run, as ColorBadValueTest shows.
INSTANTIATE_TEST_SUITE_P(Values, RefusedBorderTest, ::testing::Values("8", "15", "16", "32767"));

TEST_F(ColorsMenuTest, BorderTakesTheNewColourAtOnceAndIsWrittenOnLeaving) {
    run(joined({{"1", "4"}, typed("8"), typed("5")}));
    EXPECT_EQ(screen().borderColor(), 5);
    expectScreen(screen(), colorsMenu(FIXTURE_ROLES));
    EXPECT_EQ(settingsBytes(), fixtureFile());

    // The first run did not leave the colours menu, so its 5 was not saved and this run starts
    // again from border 2.
    Rig again;
    for (const auto& k : joined({{"1", "4"}, typed("5"), {key::ctrl('Q')}})) again.keys.add(k);
    EXPECT_EQ(runHeadless(again, runOptionsProgram).kind, RunOutcome::ScriptUsedUp)
        << "Ctrl+Q on the colours menu only leaves it";
    SettingsLines expected;
    expected.colors[6] = 5;
    EXPECT_EQ(settingsBytes(), settingsFile(expected));
}

class ColorsLeaveTest : public OptionsTest, public ::testing::WithParamInterface<Text> {};

TEST_P(ColorsLeaveTest, AnyOtherKeyWritesTheFileEvenUnchanged) {
    EXPECT_EQ(run({"1", GetParam()}).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(settingsBytes(), settingsFile({}));
    EXPECT_EQ(rowText(screen(), 1).substr(16, 16), "SET OPTIONS MENU");
    EXPECT_EQ(rig.display.beeps, 0);
}

// "5" is the first digit past the four choices. Ctrl+P transfers to another module from the
// options menu, but here it just leaves like the other keys.
INSTANTIATE_TEST_SUITE_P(Keys, ColorsLeaveTest,
                         ::testing::Values(key::esc, key::up, Text("5"), Text("x"), key::ctrl('P'), key::enter));

struct BadValueCase {
    const char* name;
    std::vector<Text> keys;
    int code;
};

class ColorBadValueTest : public OptionsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(ColorBadValueTest, StopsWithTheErrorAndLeavesTheFile) {
    EXPECT_EQ(run(GetParam().keys).kind, RunOutcome::ErrorStop);
    EXPECT_TRUE(showsErrorReport(screen(), GetParam().code)) << screenText(screen());
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

// Negative numbers within 16 bits stop with error 5 and numbers outside that range with error 6,
// so -32769, one below the lowest, gives 6 although it is negative. TextTooLarge types no
// background, so its error has to come from the text entry itself.
INSTANTIATE_TEST_SUITE_P(
    Values, ColorBadValueTest,
    ::testing::Values(BadValueCase{"NegativeMenuText", joined({{"1", "1"}, typed("-1"), typed("2")}), 5},
                      BadValueCase{"NegativeMenuBackground", joined({{"1", "1"}, typed("3"), typed("-2")}), 5},
                      BadValueCase{"NegativeControlKeyText", joined({{"1", "2"}, typed("-3"), typed("1")}), 5},
                      BadValueCase{"NegativePromptBackground", joined({{"1", "3"}, typed("1"), typed("-1")}), 5},
                      BadValueCase{"NegativeBorder", joined({{"1", "4"}, typed("-1")}), 5},
                      BadValueCase{"TextTooLarge", joined({{"1", "1"}, typed("40000")}), 6},
                      BadValueCase{"BackgroundTooLarge", joined({{"1", "2"}, typed("1"), typed("-32769")}), 6},
                      BadValueCase{"BorderTooLarge", joined({{"1", "4"}, typed("99999")}), 6}),
    caseName<BadValueCase>);

}  // namespace
}  // namespace kx::test
