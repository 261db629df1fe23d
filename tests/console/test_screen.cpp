// The print rules of the cell model: fit rule, wrap, held-back wrap, scrolling,
// control codes, and what counts as a change.
#include <gtest/gtest.h>

#include "console/screen.h"
#include "tests/support/headless.h"

namespace kx {
namespace {

using test::rowText;

// Row r filled with the letter 'A' + r - 1, so scrolling shows in row texts.
Screen markedScreen() {
    Screen screen;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        // Printing a full row on row 24 leaves a wrap held back. The locate for row 25 drops it,
        // so filling the screen never scrolls.
        screen.locate(row, 1);
        screen.print(Text(SCREEN_COLUMNS, static_cast<char>('A' + row - 1)));
    }
    // Drops the wrap that the full row 25 left held back. Without this, the first print of a test
    // could scroll the markers away.
    screen.locate(1, 1);
    return screen;
}

// The text markedScreen gave a row. Comparing a row with the marker of another number shows how
// far it moved: after one scroll, row 1 equals marker(2), which is 80 letters B.
Text marker(int originalRow) { return Text(SCREEN_COLUMNS, static_cast<char>('A' + originalRow - 1)); }

// "0123456789" repeated to `length` characters.
Text digits(int length) {
    Text text;
    // The first character is '0', which the fit test looks for at the expected start. Index 80
    // gives '0' again, so the 81st character of digits(81) is a '0' too.
    for (int i = 0; i < length; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

// One print of `length` digits from a cursor position, with the place it must start and the place
// it must leave the cursor.
struct FitCase {
    int row, column, length;
    int startRow, startColumn;  // where the first character lands
    int endRow, endColumn;      // cursor afterwards
};

class FitRule : public testing::TestWithParam<FitCase> {};

// Prints on a blank screen, so a '0' at the expected start with a blank to its left shows that the
// text began there and not earlier.
TEST_P(FitRule, StartsTheTextWhereItFits) {
    const FitCase c = GetParam();
    Screen screen;
    screen.locate(c.row, c.column);
    screen.print(digits(c.length));
    EXPECT_EQ(screen.cell(c.startRow, c.startColumn).code, '0');
    // Column 1 has no left neighbour to look at.
    if (c.startColumn > 1) {
        EXPECT_EQ(screen.cell(c.startRow, c.startColumn - 1).code, ' ');
    }
    EXPECT_EQ(screen.cursorRow(), c.endRow);
    EXPECT_EQ(screen.cursorColumn(), c.endColumn);
    // No case ends on row 24 or 25, so a wrap out of column 80 has already been done and the
    // cursor stands on the next row.
    EXPECT_FALSE(screen.wrapPending());
}

// A text fits when column + length - 1 is at most 80. From column 75, 6 characters end in column
// 80 and stay, while 10 would end in 84 and move to the next row. 81 characters fit on no row, so
// they start at the cursor: 6 on row 5 and 75 on row 6, which leaves the cursor in column 76.
INSTANTIATE_TEST_SUITE_P(Cases, FitRule,
                         testing::Values(FitCase{5, 75, 10, 6, 1, 6, 11},   // does not fit: new line first
                                         FitCase{5, 75, 6, 5, 75, 6, 1},    // ends in column 80: fits
                                         FitCase{5, 75, 81, 5, 75, 6, 76},  // longer than a row: starts here
                                         FitCase{5, 1, 80, 5, 1, 6, 1},     // a full row
                                         FitCase{5, 2, 80, 6, 1, 7, 1},     // a full row one column late
                                         FitCase{1, 80, 1, 1, 80, 2, 1}));

TEST(FitRule, EmptyTextChangesNothing) {
    Screen screen;
    screen.locate(24, 80);
    screen.print("x");  // holds a wrap back
    // Any real output would do the held-back wrap first. An empty text must not count as output,
    // so both the wrap and the cursor stay as they were.
    screen.print("");
    EXPECT_TRUE(screen.wrapPending());
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 80);
}

// Ten characters from column 75 would end in column 84, so the fit rule starts a new line. From
// row 24 that scrolls rows 1 to 24 up by one, and row 25 is not part of the scroll.
TEST(FitRule, ANewLineFromTheLastScrollRowScrolls) {
    Screen screen = markedScreen();
    screen.locate(24, 75);
    screen.print("0123456789");
    EXPECT_EQ(rowText(screen, 1), marker(2));
    EXPECT_EQ(rowText(screen, 23), marker(24));
    EXPECT_EQ(rowText(screen, 24), "0123456789" + Text(70, ' '));
    EXPECT_EQ(rowText(screen, 25), marker(25));
}

TEST(FitRule, PrintWithoutFitStartsAtTheCursor) {
    Screen screen;
    screen.locate(5, 75);
    screen.printWithoutFit("0123456789");
    // Text indexes start at 0 and columns at 1, so substr(74) begins at column 75. Six digits fill
    // columns 75 to 80 and the other four go to row 6, leaving the cursor in column 5.
    EXPECT_EQ(rowText(screen, 5).substr(74), "012345");
    EXPECT_EQ(rowText(screen, 6).substr(0, 5), "6789 ");
    EXPECT_EQ(screen.cursorColumn(), 5);
}

// Filling the last column of row 25 must not scroll by itself. The cursor stays in column 80 with
// the wrap pending, so a full bottom row can be drawn without losing row 1.
TEST(BottomRows, AFullRowOnRow25HoldsTheWrapBack) {
    Screen screen = markedScreen();
    screen.locate(25, 1);
    screen.print(digits(80));
    EXPECT_TRUE(screen.wrapPending());
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 80);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(rowText(screen, row), marker(row)) << "row " << row;
    EXPECT_EQ(rowText(screen, 25), digits(80));

    // Moving the cursor cancels the pending wrap. The print that follows lands exactly at 3,3 and
    // no row moves.
    screen.locate(3, 3);
    EXPECT_FALSE(screen.wrapPending());
    screen.print("x");
    EXPECT_EQ(rowText(screen, 3), "CCx" + marker(3).substr(3));
    EXPECT_EQ(rowText(screen, 1), marker(1));
}

TEST(BottomRows, TheHeldBackWrapScrollsAtTheNextOutput) {
    Screen screen = markedScreen();
    screen.locate(24, 1);
    screen.print(digits(80));
    // Row 24 is full, but nothing has scrolled yet.
    EXPECT_EQ(rowText(screen, 1), marker(1));
    // Three characters would not fit at column 80 either, yet only one scroll may happen: the
    // digits end on row 23, not row 22, and the text starts in column 1 of row 24.
    screen.print("xyz");  // the wrap first, no fit rule
    EXPECT_EQ(rowText(screen, 1), marker(2));
    EXPECT_EQ(rowText(screen, 23), digits(80));
    EXPECT_EQ(rowText(screen, 24), "xyz" + Text(77, ' '));
    EXPECT_EQ(rowText(screen, 25), marker(25));
    EXPECT_EQ(screen.cursorColumn(), 4);
}

TEST(BottomRows, AFullRowAndANewLineOnRow24ScrollTwice) {
    Screen screen = markedScreen();
    screen.locate(24, 1);
    screen.print(digits(80));
    // The held-back wrap scrolls once and the new line itself scrolls again. The digits therefore
    // move from row 24 to row 22, and row 1 shows what began as row 3.
    screen.newLine();
    EXPECT_EQ(rowText(screen, 1), marker(3));
    EXPECT_EQ(rowText(screen, 22), digits(80));
    EXPECT_EQ(rowText(screen, 23), Text(80, ' '));
    EXPECT_EQ(rowText(screen, 24), Text(80, ' '));
    EXPECT_EQ(rowText(screen, 25), marker(25));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(BottomRows, AWrapInsideTheOutputScrollsAtOnce) {
    Screen screen = markedScreen();
    screen.locate(25, 1);
    // 81 characters are longer than a row, so the fit rule leaves the start at 25,1. The 81st
    // character needs the wrap during the same print, so it is not held back.
    screen.print(digits(81));
    // Row 25 keeps the first 80; the 81st lands on row 24 after one scroll.
    EXPECT_EQ(rowText(screen, 25), digits(80));
    EXPECT_EQ(rowText(screen, 24), "0" + Text(79, ' '));
    // The old row 24 moved up by one, which shows that exactly one scroll took place.
    EXPECT_EQ(rowText(screen, 23), marker(24));
    EXPECT_EQ(rowText(screen, 1), marker(2));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 2);
    EXPECT_FALSE(screen.wrapPending());
}

TEST(BottomRows, ScrollingFillsRow24InTheCurrentAttributeAndLeavesRow25) {
    Screen screen = markedScreen();
    const ColorAttribute blueOnRed{1, 4, false};
    // Set after the markers are printed, so only cells written from here on can carry this
    // attribute.
    screen.setAttribute(blueOnRed, 0);
    screen.locate(25, 5);
    // A new line from row 25 scrolls rows 1 to 24 and puts the cursor on row 24, not back on row
    // 25.
    screen.newLine();
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(rowText(screen, 24), Text(80, ' '));
    Text blueOnRedRow;
    // The row colours hold two characters per cell, foreground then background, so a whole row is
    // "14" repeated 80 times.
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) blueOnRedRow += "14";
    EXPECT_EQ(test::rowColors(screen, 24), blueOnRedRow);
    // Row 25 keeps the colours it was printed in, light grey on black.
    EXPECT_EQ(test::cellColor(screen, 25, 1), "70");
    EXPECT_EQ(rowText(screen, 25), marker(25));
}

// One text printed from a cursor position, and where the cursor must end. The name becomes part of
// the test's name, so it must be unique and hold only letters and digits or underscores.
struct ControlCase {
    const char* name;
    int row, column;
    Text text;
    int endRow, endColumn;
};

class ControlCodes : public testing::TestWithParam<ControlCase> {};

// Compares the whole screen text before and after. On the marked screen a stray glyph, blank or
// scroll would replace a letter and show up.
TEST_P(ControlCodes, MoveTheCursorWithoutWriting) {
    const ControlCase c = GetParam();
    Screen screen = markedScreen();
    const Text before = test::screenText(screen);
    screen.locate(c.row, c.column);
    screen.print(c.text);
    EXPECT_EQ(test::screenText(screen), before);
    EXPECT_EQ(screen.cursorRow(), c.endRow);
    EXPECT_EQ(screen.cursorColumn(), c.endColumn);
}

// The cases cover moves inside a row, across row ends and against the limits: right and down never
// leave row 24 for row 25. In the last case three codes from column 79 count as three characters
// and would end in column 81, so a new line goes to 6,1 first. The three left moves then pass 5,80
// and 5,79 and stop at 5,78.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlCodes,
    testing::Values(ControlCase{"RightInRow", 5, 3, "\x1c", 5, 4}, ControlCase{"RightToNextRow", 5, 80, "\x1c", 6, 1},
                    ControlCase{"RightStopsOnRow24", 24, 80, "\x1c", 24, 80},
                    ControlCase{"RightStopsOnRow25", 25, 80, "\x1c", 25, 80},
                    ControlCase{"LeftInRow", 5, 5, "\x1d", 5, 4}, ControlCase{"LeftToRowAbove", 5, 1, "\x1d", 4, 80},
                    ControlCase{"LeftAtHome", 1, 1, "\x1d", 1, 1}, ControlCase{"Up", 5, 5, "\x1e", 4, 5},
                    ControlCase{"UpOnRow1", 1, 5, "\x1e", 1, 5}, ControlCase{"Down", 23, 5, "\x1f", 24, 5},
                    ControlCase{"DownOnRow24", 24, 5, "\x1f", 24, 5}, ControlCase{"DownOnRow25", 25, 5, "\x1f", 25, 5},
                    ControlCase{"Home", 12, 40, "\x0b", 1, 1}, ControlCase{"CarriageReturn", 5, 9, "\r", 6, 1},
                    ControlCase{"LineFeed", 5, 9, "\n", 6, 1}, ControlCase{"Bell", 5, 9, "\a", 5, 9},
                    ControlCase{"NotFittingControls", 5, 79, "\x1d\x1d\x1d", 5, 78}),  // fit rule first
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(ControlCodes, NewLineFromRow25ScrollsRows1To24) {
    Screen screen = markedScreen();
    screen.locate(25, 9);
    // Row 25 is outside the scrolled area, so a carriage return there brings a blank row 24 and
    // leaves the cursor on it.
    screen.print("\r");
    EXPECT_EQ(rowText(screen, 1), marker(2));
    EXPECT_EQ(rowText(screen, 24), Text(80, ' '));
    EXPECT_EQ(rowText(screen, 25), marker(25));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ControlCodes, FormFeedClearsInTheCurrentAttribute) {
    Screen screen = markedScreen();
    screen.setAttribute(ColorAttribute{14, 1, false}, 3);
    screen.locate(24, 80);
    // Fills column 80 of row 24, so a wrap is pending when the form feed arrives. Clearing must
    // drop it as well as home the cursor.
    screen.print("x");
    screen.print("\x0c");
    for (int row = 1; row <= SCREEN_ROWS; ++row) EXPECT_EQ(rowText(screen, row), Text(80, ' '));
    // Foreground 14 is written as the hex digit E. Row 25 is cleared too, although scrolling
    // leaves it alone.
    EXPECT_EQ(test::cellColor(screen, 25, 80), "E1");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_FALSE(screen.wrapPending());
}

TEST(ControlCodes, BellsAreCountedAndNotWritten) {
    Screen screen;
    screen.print("a\ab\a");
    // The two letters stand side by side, so the bell between them took no cell.
    EXPECT_EQ(rowText(screen, 1).substr(0, 3), "ab ");
    EXPECT_EQ(screen.takeBeeps(), 2);
    // Taking the beeps resets the count, so a second call finds none.
    EXPECT_EQ(screen.takeBeeps(), 0);
}

TEST(ControlCodes, OtherCodesAreWrittenAsGlyphs) {
    Screen screen;
    // Built from a list of characters, because a string literal would end at the zero code.
    const Text glyphs{'\0', '\x06', '\x08', '\x0e', '\x18', '\x19', '\x1a', '\x1b', '\xc9', '\xcd', '\xff'};
    screen.print(glyphs);
    EXPECT_EQ(rowText(screen, 1).substr(0, glyphs.size()), glyphs);
    // Each code takes one cell: 11 glyphs leave the cursor in column 12.
    EXPECT_EQ(screen.cursorColumn(), static_cast<int>(glyphs.size()) + 1);
}

// A tab printed on row 5 from `column`, and the cursor position it must lead to.
struct TabCase {
    int column;
    int endRow, endColumn;
};

class Tabs : public testing::TestWithParam<TabCase> {};

TEST_P(Tabs, WriteBlanksToTheNextStop) {
    const TabCase c = GetParam();
    Screen screen = markedScreen();
    screen.setAttribute(ColorAttribute{2, 0, false}, 0);
    screen.locate(5, c.column);
    screen.print("\t");
    // The column just after the blanks. A case that ends on row 6 ran to column 81, so its blanks
    // reach the end of row 5.
    const int stop = c.endRow == 5 ? c.endColumn : 81;
    const Text row = rowText(screen, 5);
    EXPECT_EQ(row.substr(0, c.column - 1), marker(5).substr(0, c.column - 1));
    EXPECT_EQ(row.substr(c.column - 1, stop - c.column), Text(stop - c.column, ' '));
    // For stop 81 this is substr(80) of an 80-character row, which is valid and empty on both
    // sides.
    EXPECT_EQ(row.substr(stop - 1), marker(5).substr(stop - 1));
    // The blanks are really written, in the current attribute, and not just skipped over.
    EXPECT_EQ(test::cellColor(screen, 5, c.column), "20");
    EXPECT_EQ(screen.cursorRow(), c.endRow);
    EXPECT_EQ(screen.cursorColumn(), c.endColumn);
}

// Stops lie 8 columns apart: 1, 9, 17 and so on up to 73. A tab on a stop goes on to the next one,
// so 9 leads to 17. From 73 or 80 the next stop is 81, which means column 1 of the next row.
INSTANTIATE_TEST_SUITE_P(Cases, Tabs,
                         testing::Values(TabCase{1, 5, 9}, TabCase{8, 5, 9}, TabCase{9, 5, 17}, TabCase{72, 5, 73},
                                         TabCase{73, 6, 1}, TabCase{80, 6, 1}));

TEST(Tabs, ATabToColumn81OnRow25HoldsTheWrapBack) {
    Screen screen = markedScreen();
    screen.locate(25, 75);
    screen.print("\t");
    EXPECT_TRUE(screen.wrapPending());
    // Column 74 still holds the Y of row 25, and the six blanks fill columns 75 to 80.
    EXPECT_EQ(rowText(screen, 25).substr(73), "Y      ");
    EXPECT_EQ(rowText(screen, 1), marker(1));
}

TEST(Tabs, ATabInsideALongOutputWrapsAtOnce) {
    Screen screen = markedScreen();
    screen.locate(24, 75);
    screen.printWithoutFit("\tz");
    // The z made the tab's wrap happen, so the old row 24, with its X letters and six blanks, has
    // scrolled up to row 23.
    EXPECT_EQ(rowText(screen, 23).substr(73), "X      ");
    EXPECT_EQ(rowText(screen, 24), "z" + Text(79, ' '));
}

// A long output scrolls many rows in one go and writes only what stays in
// sight; the screen must come out as if every character were printed alone
// (each one's held-back wrap done by the next), scroll for scroll.
TEST(LongOutput, LeavesTheScreenAsCharacterByCharacterPrinting) {
    struct Case {
        int row, column;
        Text text;
    };
    const Text bell(1, '\a');
    // 81 characters from 24,1 scroll once. 1920 are 24 full rows and end with the wrap held back.
    // The bell and the line feed interrupt a long run of digits, and other cases start above the
    // scrolling row, in the last column or on row 25.
    const std::vector<Case> cases = {
        {24, 1, digits(81)},           {24, 37, digits(2000)},     {22, 1, digits(5000)},
        {24, 80, digits(1919)},        {24, 1, digits(1920)},      {25, 5, digits(3001)},
        {23, 50, digits(700) + bell + digits(2500)}, {24, 3, digits(4000) + "\n" + digits(90)},
    };
    for (const Case& c : cases) {
        Screen whole = markedScreen();
        whole.setAttribute(ColorAttribute{14, 1, false}, 0);
        // Copied after the markers and the attribute are set, so both screens start equal and
        // newly written cells differ in colour from the old ones.
        Screen byCharacter = whole;
        whole.locate(c.row, c.column);
        byCharacter.locate(c.row, c.column);
        whole.printWithoutFit(c.text);
        for (char ch : c.text) byCharacter.printWithoutFit(Text(1, ch));
        const auto what = std::to_string(c.row) + "," + std::to_string(c.column) + " " + std::to_string(c.text.size());
        EXPECT_EQ(test::screenText(whole), test::screenText(byCharacter)) << what;
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            EXPECT_EQ(test::rowColors(whole, row), test::rowColors(byCharacter, row)) << what << " row " << row;
        EXPECT_EQ(whole.cursorRow(), byCharacter.cursorRow()) << what;
        EXPECT_EQ(whole.cursorColumn(), byCharacter.cursorColumn()) << what;
        EXPECT_EQ(whole.wrapPending(), byCharacter.wrapPending()) << what;
        EXPECT_EQ(whole.takeBeeps(), byCharacter.takeBeeps()) << what;
    }
}

TEST(Revision, CountsRealCellAndBorderChangesOnly) {
    Screen screen;
    // Later values are only compared with this one: equal means no change, greater means a change.
    const auto start = screen.revision();
    screen.clear();            // blanks over blanks
    screen.locate(24, 1);
    screen.newLine();          // blank rows scrolled over blank rows
    screen.locate(9, 9);       // the cursor alone
    screen.setAttribute(ColorAttribute{4, 2, true}, 0);  // no cell recoloured
    EXPECT_EQ(screen.revision(), start);

    // The attribute is the one already set, so only the border can raise the count.
    screen.setAttribute(ColorAttribute{4, 2, true}, 5);
    const auto afterBorder = screen.revision();
    EXPECT_GT(afterBorder, start);
    screen.print(" ");  // a blank, now in another attribute
    const auto afterBlank = screen.revision();
    EXPECT_GT(afterBlank, afterBorder);
    screen.clear();  // every other cell takes the new attribute
    EXPECT_GT(screen.revision(), afterBlank);
}

TEST(Revision, RewritingTheSameTextIsNoChange) {
    Screen screen;
    screen.locate(3, 3);
    screen.print("abc");
    const auto before = screen.revision();
    screen.locate(3, 3);
    // Writing the same codes in the same attribute leaves every cell equal, so the count must
    // stand still. One differing letter below is enough to raise it.
    screen.print("abc");
    EXPECT_EQ(screen.revision(), before);
    screen.locate(3, 3);
    screen.print("abd");
    EXPECT_GT(screen.revision(), before);
}

TEST(Revision, ShowsSameAsComparesWhatIsShownNotTheChanges) {
    Screen screen;
    screen.locate(3, 3);
    screen.print("abc");
    // A copy to compare with. It keeps the cursor at 3,6, just after "abc".
    const Screen earlier = screen;
    EXPECT_TRUE(screen.showsSameAs(earlier));

    screen.locate(3, 3);
    screen.print("xyz");
    EXPECT_FALSE(screen.showsSameAs(earlier));
    // Rewriting "abc" also brings the cursor back to 3,6. The cells changed twice in between, but
    // the screens show the same again.
    screen.locate(3, 3);
    screen.print("abc");
    EXPECT_TRUE(screen.showsSameAs(earlier)) << "undone within the pass";

    screen.locate(3, 5);
    EXPECT_FALSE(screen.showsSameAs(earlier)) << "cursor elsewhere";
    // Puts the cursor back where it matched, so the next difference can't come from it.
    screen.locate(3, 6);
    screen.setAttribute(ColorAttribute{}, 4);
    EXPECT_FALSE(screen.showsSameAs(earlier)) << "border";
    screen.setAttribute(ColorAttribute{}, 0);
    EXPECT_TRUE(screen.showsSameAs(earlier));
}

}  // namespace
}  // namespace kx
