/*
 * Draws the frame, the command bar and the menu box on a headless console and compares the
 * resulting screen row by row, as characters and as colours. The fixture supplies a fresh console
 * and settings in which the roles have different colours, so a wrong colour shows which role was
 * used. The frame is drawn first, then the box over it, then the work area is cleared, and later
 * steps are checked for what they must leave alone. Rows and columns count from 1, while positions
 * in the compared strings count from 0.
 */
#include <gtest/gtest.h>

#include "commandbar/command_bar.h"
#include "tests/commandbar/fixture.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

// Builds a string from code page 437 numbers, since the box characters above 127 cannot be written
// as plain letters in a UTF-8 source.
std::string cp437(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}
std::string times(int code, int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(code)); }

class FrameTest : public ::testing::Test {
protected:
    Rig rig;
    Settings settings = barSettings();
    Screen& screen() { return rig.console.screen(); }
};

TEST_F(FrameTest, FrameAndBarFillRowsOneToTwentyFive) {
    drawFrameAndBar(rig.console, settings);
    // A row between the top and bottom lines: a wall in columns 1 and 80 and 78 blanks between
    // them.
    const std::string wall = cp437({186}) + std::string(78, ' ') + cp437({186});
    EXPECT_EQ(rowText(screen(), 1), cp437({201}) + times(205, 78) + cp437({187}));
    for (int row = 2; row <= 21; ++row) EXPECT_EQ(rowText(screen(), row), wall) << row;
    EXPECT_EQ(rowText(screen(), 22), cp437({204}) + times(205, 78) + cp437({185}));
    EXPECT_EQ(rowText(screen(), 23),
              cp437({186}) + "    FORMAT   SEARCH   CODE   ALPHABETIZE   RANK   EDIT   DOS   PATH   QUIT    " +
                  cp437({186}));
    EXPECT_EQ(rowText(screen(), 24), cp437({200}) + times(205, 78) + cp437({188}));
    EXPECT_EQ(rowText(screen(), 25), std::string(80, ' '));
}

TEST_F(FrameTest, BarLettersInPromptColoursWordsInControlKeyColours) {
    drawFrameAndBar(rig.console, settings);
    for (int row : {1, 2, 21, 22, 24}) EXPECT_EQ(rowColors(screen(), row), repeat("E4", 80)) << row;
    std::string bar = repeat("E4", 80);
    // A colour string has two digits per cell, text then background, so column 6 starts at offset
    // 10. The columns are those of the first letters in the bar: F of FORMAT in 6, S of SEARCH in
    // 15, and so on to Q of QUIT in 72. "03" is the prompt's 0 on 3, "E4" the control key's 14 on
    // 4.
    for (int column : {6, 15, 24, 31, 45, 52, 59, 65, 72}) bar.replace(static_cast<std::size_t>(column - 1) * 2, 2, "03");
    EXPECT_EQ(rowColors(screen(), 23), bar);
    EXPECT_EQ(rowColors(screen(), 25), repeat("00", 80));
}

TEST_F(FrameTest, DrawingLeavesBlackOnBlackAndNothingScrolls) {
    drawFrameAndBar(rig.console, settings);
    drawMenuBox(rig.console, settings);
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{0, 0, false}));
    EXPECT_EQ(screen().borderColor(), 2);
    // The corners are still in rows 1 and 24. Had the drawing scrolled the screen, they would have
    // moved up.
    EXPECT_EQ(rowText(screen(), 1).substr(0, 1), cp437({201}));
    EXPECT_EQ(rowText(screen(), 24).substr(0, 1), cp437({200}));
    EXPECT_EQ(rowColors(screen(), 25), repeat("00", 80));
}

TEST_F(FrameTest, MenuBoxWithShadow) {
    drawFrameAndBar(rig.console, settings);
    drawMenuBox(rig.console, settings);
    // The box covers columns 3 to 49, hence offset 2 and 47 characters in the text, and offset 4
    // and 94 digits in the colours.
    EXPECT_EQ(rowText(screen(), 2).substr(2, 47), cp437({201}) + times(205, 45) + cp437({187}));
    EXPECT_EQ(rowColors(screen(), 2).substr(4, 94), repeat("F1", 47));
    for (int row = 3; row <= 19; ++row) {
        EXPECT_EQ(rowText(screen(), row).substr(2, 49), cp437({186}) + std::string(45, ' ') + cp437({186}) + "  ");
        // From row 3 on, the two cells to the right of the box, columns 50 and 51, are black on
        // black. This is the side of the shadow, which starts one row below the top of the box.
        EXPECT_EQ(rowColors(screen(), row).substr(4, 98), repeat("F1", 47) + "0000") << row;
    }
    EXPECT_EQ(rowText(screen(), 20).substr(2, 49), cp437({200}) + times(205, 45) + cp437({188}) + "  ");
    EXPECT_EQ(rowColors(screen(), 20).substr(4, 98), repeat("F1", 47) + "0000");
    // The foot of the shadow lies in columns 5 to 51, as wide as the box but moved two columns to
    // the right.
    EXPECT_EQ(rowText(screen(), 21).substr(4, 47), std::string(47, ' '));
    EXPECT_EQ(rowColors(screen(), 21).substr(8, 94), repeat("00", 47));
    // The frame around the box is untouched.
    EXPECT_EQ(cellColor(screen(), 21, 4), "E4");
    EXPECT_EQ(cellColor(screen(), 21, 52), "E4");
    EXPECT_EQ(rowText(screen(), 2).substr(0, 2), cp437({186}) + " ");
}

// The clearing takes the side walls in columns 1 and 80 with it, but stops short of the top line
// and the bar. It leaves the menu colours set, so what is printed next appears in them.
TEST_F(FrameTest, ClearWorkAreaBlanksRowsTwoToTwentyOne) {
    drawFrameAndBar(rig.console, settings);
    drawMenuBox(rig.console, settings);
    clearWorkArea(rig.console, settings);
    for (int row = 2; row <= 21; ++row) {
        EXPECT_EQ(rowText(screen(), row), std::string(80, ' ')) << row;
        EXPECT_EQ(rowColors(screen(), row), repeat("F1", 80)) << row;
    }
    EXPECT_EQ(rowText(screen(), 1), cp437({201}) + times(205, 78) + cp437({187}));
    EXPECT_NE(rowText(screen(), 23).find("FORMAT"), std::string::npos);
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 1, false}));
}

}  // namespace
}  // namespace kx::test
