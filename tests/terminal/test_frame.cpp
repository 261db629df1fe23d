/*
 * Checks byte for byte what renderFrame sends to bring a terminal in line with the screen model.
 * Each test changes the model in a Terminal and calls frame(), which also updates the shadow of
 * what the terminal shows, so the next frame holds only later differences. Many tests therefore
 * call frame() once and drop the result, to get the full first paint out of the way. Border,
 * cursor, colour and glyph rules are checked on top of that, for terminals larger and smaller than
 * 25 by 80.
 */
#include "terminal/frame.h"

#include <gtest/gtest.h>

#include <string>

namespace kx {
namespace {

std::string cup(int row, int column) { return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H'; }

// A renderer's view of one terminal: the model, the shadow, and the frames sent.
struct Terminal {
    Screen screen;
    ShownScreen shown;
    TerminalSize size;
    TerminalTraits traits;

    std::string frame() { return renderFrame(screen, shown, size, traits); }
    // Sets the border along with the attribute, so a test that has a border must pass it again or
    // the frame will repaint it.
    void print(int row, int column, const Text& text, ColorAttribute a = {}, int border = 0) {
        screen.setAttribute(a, border);
        screen.locate(row, column);
        screen.print(text);
    }
};

TEST(RendererFrame, FirstFrameResetsAndPaintsEveryCell) {
    Terminal t;
    std::string expected = "\x1b[0m\x1b[?25h";
    // The colours are sent once, after the first cursor move, and stay in force for the other
    // rows.
    for (int row = 1; row <= 25; ++row) expected += cup(row, 1) + (row == 1 ? "\x1b[37;40m" : "") + std::string(80, ' ');
    expected += cup(1, 1);
    EXPECT_EQ(t.frame(), expected);
    EXPECT_EQ(t.frame(), "") << "an unchanged screen sends nothing";
}

TEST(RendererFrame, OnlyChangedCellsGoOut) {
    Terminal t;
    t.frame();
    t.print(5, 10, "X");
    EXPECT_EQ(t.frame(), cup(5, 10) + "X") << "the cursor already stands after the X";
    t.print(3, 1, "ABC");
    // Columns 4 and 5 are unchanged, so the frame jumps over them with a second cursor move.
    t.print(3, 6, "D");
    EXPECT_EQ(t.frame(), cup(3, 1) + "ABC" + cup(3, 6) + "D");
    t.print(3, 1, "ABz");
    EXPECT_EQ(t.frame(), cup(3, 3) + "z") << "rewriting the same cells is no change";
}

TEST(RendererFrame, CursorFollowsTheModel) {
    Terminal t;
    t.frame();
    t.screen.locate(12, 40);
    EXPECT_EQ(t.frame(), cup(12, 40));
    EXPECT_EQ(t.frame(), "");
}

TEST(RendererFrame, RowEndNeedsACursorMoveOnAnEightyColumnTerminal) {
    Terminal t;
    t.frame();
    t.print(4, 80, "A");
    t.screen.print("B");  // column 80 wraps to row 5
    // After a character in the last column the terminal's cursor position is not relied on, so row
    // 5 is addressed outright.
    EXPECT_EQ(t.frame(), cup(4, 80) + "A" + cup(5, 1) + "B");
}

// The steps build on one another: each sequence is the difference from the attribute of the step
// before, the first from 7 on 0.
TEST(RendererFrame, AttributeChangesAreDiffs) {
    struct {
        ColorAttribute attribute;
        const char* sgr;
    } steps[] = {
        {{7, 1, false}, "\x1b[44m"},          // background only
        {{14, 1, false}, "\x1b[93m"},         // text only, bright
        {{14, 1, true}, "\x1b[5m"},           // blink on
        {{6, 1, false}, "\x1b[33;25m"},       // brown is ANSI yellow; blink off
        {{6, 1, false}, ""},                  // same attribute: nothing
        {{9, 4, true}, "\x1b[94;41;5m"},      // everything at once
    };
    Terminal t;
    t.frame();
    int column = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sgr);
        t.print(2, column, "x", step.attribute);
        EXPECT_EQ(t.frame(), cup(2, column) + step.sgr + "x");
        // Leaves a gap, because an x right after the last one would need no cursor move and the
        // expected text would differ.
        column += 2;
    }
}

TEST(RendererFrame, InvalidateRepaintsWithAResetFirst) {
    Terminal t;
    t.frame();
    t.print(1, 1, "Q", {15, 1, false});
    t.frame();
    t.shown.valid = false;
    std::string again = t.frame();
    // rfind with position 0 tests for a prefix: reset, cursor on, then the Q in its own colours
    // before the default ones return.
    ASSERT_EQ(again.rfind("\x1b[0m\x1b[?25h" + cup(1, 1) + "\x1b[97;44mQ\x1b[37;40m", 0), 0u);
    EXPECT_EQ(t.frame(), "");
}

TEST(RendererFrame, TruecolorSendsTheExactPcColours) {
    Terminal t;
    t.traits.colors = ColorForm::Truecolor;
    t.frame();
    t.print(1, 1, "x", {6, 1, false});
    // No cursor move is expected, as the first frame left the cursor at 1,1.
    EXPECT_EQ(t.frame(), "\x1b[38;2;170;85;0;48;2;0;0;170mx");
    t.print(1, 2, "y", {14, 1, false});
    // The background is still 0;0;170 from the x, so only the text colour is sent.
    EXPECT_EQ(t.frame(), "\x1b[38;2;255;255;85my");
}

TEST(RendererFrame, Palette256SendsTheNearestEntriesBorderIncluded) {
    Terminal t;
    t.traits.colors = ColorForm::Palette256;
    // One column more than the screen has, which leaves a border one cell wide at the right.
    t.size = {25, 81};
    t.screen.setAttribute({}, 8);
    std::string full = t.frame();
    EXPECT_NE(full.find("\x1b[38;5;248;48;5;16m"), std::string::npos) << "light grey on black";
    EXPECT_NE(full.find("\x1b[48;5;240m" + cup(1, 81) + " "), std::string::npos) << "the dark grey border";
    t.print(1, 1, "x", {6, 1, false}, 8);
    EXPECT_EQ(t.frame(), "\x1b[38;5;130;48;5;19mx");
}

TEST(RendererFrame, GlyphsAsUtf8OrAsciiLookAlikes) {
    // Built from single characters so that the NUL stays inside the text. The control codes must
    // come out as glyphs and the NUL as a blank.
    const Text frame{'\xc9', '\xcd', '\xbb', '\xba', '\x18', '\x19', '\x1a', '\x1b', '\0', '\x7f'};
    Terminal utf8;
    utf8.frame();
    utf8.print(1, 1, frame);
    EXPECT_EQ(utf8.frame(), "╔═╗║↑↓→← ⌂");
    Terminal ascii;
    ascii.traits.utf8 = false;
    ascii.frame();
    ascii.print(1, 1, frame);
    EXPECT_EQ(ascii.frame(), "+-+|^v>< ^");
}

TEST(RendererFrame, LargerTerminalShowsTheBorderAroundTheScreen) {
    Terminal t;
    t.size = {28, 90};
    t.screen.setAttribute({}, 1);
    std::string full = t.frame();
    std::string border = "\x1b[44m";
    // With 90 columns the border takes columns 81 to 90 beside the screen, then the full width of
    // rows 26 to 28 below it.
    for (int row = 1; row <= 25; ++row) border += cup(row, 81) + std::string(10, ' ');
    for (int row = 26; row <= 28; ++row) border += cup(row, 1) + std::string(90, ' ');
    border += cup(1, 1);
    ASSERT_GE(full.size(), border.size());
    EXPECT_EQ(full.substr(full.size() - border.size()), border);

    EXPECT_EQ(t.frame(), "") << "the border is painted again only when it changes";
    t.screen.setAttribute({}, 14);
    std::string yellow = t.frame();
    EXPECT_EQ(yellow.rfind("\x1b[103m" + cup(1, 81), 0), 0u) << "bright border, nothing else first";
    // The one extra byte is the longer colour code: "103" in place of "44".
    EXPECT_EQ(yellow.size(), border.size() + 1) << "only the border is sent again";
}

TEST(RendererFrame, AHugeTerminalGetsTheBorderUpToTheLimit) {
    Terminal bounded;
    bounded.size = MAX_PAINTED_SIZE;
    const std::string atLimit = bounded.frame();
    // The last size exceeds the limit in columns alone, so the two directions must be bounded
    // separately.
    for (TerminalSize huge : {TerminalSize{10000, 10000}, TerminalSize{65535, 65535}, TerminalSize{25, 65535}}) {
        Terminal t;
        t.size = huge;
        const std::string frame = t.frame();
        EXPECT_LE(frame.size(), atLimit.size()) << huge.rows << 'x' << huge.columns;
        EXPECT_EQ(frame.find(cup(MAX_PAINTED_SIZE.rows + 1, 1)), std::string::npos);
        EXPECT_EQ(frame.find(std::string(MAX_PAINTED_SIZE.columns + 1, ' ')), std::string::npos);
    }
    EXPECT_LT(atLimit.size(), 200'000u);
}

TEST(RendererFrame, SmallerTerminalGetsWhatFits) {
    Terminal t;
    t.size = {20, 70};
    std::string full = t.frame();
    EXPECT_EQ(full.find(cup(21, 1)), std::string::npos);
    // Counts the bytes of 20 rows of 70 blanks: cursor moves take 6 bytes for rows 1 to 9 and 7
    // for the 11 rows from 10 to 20.
    EXPECT_EQ(full.size(), std::string("\x1b[0m\x1b[?25h\x1b[37;40m").size() + 20 * 70 + 9 * 6 + 11 * 7 + cup(1, 1).size());
    t.print(25, 75, "zz");
    t.print(20, 70, "A");
    // Hidden cells are not sent; after the last column the cursor is placed again.
    EXPECT_EQ(t.frame(), cup(20, 70) + "A" + cup(20, 70));
    t.screen.locate(24, 30);
    // Row 24 is out of sight, so the cursor is held at the last visible row, while column 30 fits
    // and is kept.
    EXPECT_EQ(t.frame(), cup(20, 30));
}

}  // namespace
}  // namespace kx
