// Del removes the current line, Backspace replaces its text.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Checks what Del and Backspace do to the buffer, the window and the saved file. Del takes the
// current line out and makes the following one current, or the new last one when there is none.
// Backspace opens an entry on row 19 whose whole text replaces the current line. Neither needs an
// Escape of its own afterwards, so one Escape on the key loop saves.
TEST_F(EditorTest, DeleteInTheMiddleMovesTheNextLineUpAndHighlightsIt) {
    load(numberedLines(10));
    keys({key::down, key::down, key::down, key::down, key::del});
    run();
    EXPECT_EQ(row(5), padded("line 4"));
    EXPECT_EQ(row(6), padded("line 6"));
    EXPECT_EQ(highlightedRow(), 6);
    EXPECT_EQ(row(10), padded("line 10"));
    EXPECT_EQ(row(11), padded(""));
    keys(key::esc);
    run();
    std::string expected = numberedLines(10);
    expected.erase(expected.find("line 5\r\n"), 8);
    EXPECT_EQ(readFile("text.txt"), expected);
}

TEST_F(EditorTest, DeletingNearTheEndKeepsTheWindowUntilAMove) {
    load(numberedLines(20));
    keys({key::end, key::del, key::del, key::del});
    run();
    // Lines 5..17 are left in the window from line 5; the new last line is current.
    EXPECT_EQ(row(2), padded("line 5"));
    EXPECT_EQ(row(14), padded("line 17"));
    EXPECT_EQ(highlightedRow(), 14);
    EXPECT_EQ(row(15), padded(""));
    // End works the window out anew from the 17 lines left: 17 - 15 = 2 becomes the top line.
    keys(key::end);
    run();
    EXPECT_EQ(row(2), padded("line 2"));
    EXPECT_EQ(row(17), padded("line 17"));
}

TEST_F(EditorTest, DeletingEveryLineLeavesAnEmptyBufferThatSavesAsAnEmptyFile) {
    load("only\r\n");
    keys({key::del, key::del});
    run();
    EXPECT_EQ(rig().display.beeps, 1);  // the second Del finds nothing to delete
    // All sixteen window rows are checked, since a deleted line must not stay on the screen.
    for (int r = 2; r <= 17; ++r) EXPECT_EQ(row(r), padded("")) << r;
    keys(key::esc);
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("text.txt"), "");
}

TEST_F(EditorTest, ReplacePromptsWithTheCurrentText) {
    load(numberedLines(5));
    keys({key::down, key::down, key::backspace});
    run();
    EXPECT_EQ(row(18), padded("Enter replacement for line 3"));
    EXPECT_EQ(row(19), padded("? "));
    // The replacement prompt has the menu color, unlike the help rows and the insertion prompt.
    for (int r = 18; r <= 21; ++r) EXPECT_EQ(colors(r), repeat(MENU, 80)) << r;
    EXPECT_EQ(screen().cursorRow(), 19);
    // Column 3 is the first cell after the question mark and its blank.
    EXPECT_EQ(screen().cursorColumn(), 3);
}

// The whole typed line, as insertion takes it: a text item would cut it at
// the comma and drop its blanks and quotes.
TEST_F(EditorTest, ReplacementIsTheWholeTypedLine) {
    // The comma, the leading blanks and the quotes are what a text item would lose; the empty text
    // checks that Enter alone empties the line and does not cancel the entry.
    for (const std::string& typedText :
         {std::string("Shopping list, week 52"), std::string("    return 2"), std::string("\"a, b\" c"), std::string()}) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load(numberedLines(3));
        keys({key::down, key::backspace});
        type(typedText);
        keys(key::enter);
        run();
        EXPECT_EQ(row(3), padded(typedText)) << typedText;
        // Row 0 means that no row is highlighted: an empty line has no character to color when it
        // is first drawn.
        EXPECT_EQ(highlightedRow(), typedText.empty() ? 0 : 3) << typedText;
        keys(key::esc);
        run();
        EXPECT_EQ(readFile("text.txt"), "line 1\r\n" + typedText + "\r\nline 3\r\n") << typedText;
        resetScript();
    }
}

TEST_F(EditorTest, ReplaceInAnEmptyBufferIsNeitherShownNorWritten) {
    load("");
    // There is no line to replace, but the entry opens all the same and has to be finished before
    // Escape can save.
    keys(key::backspace);
    type("ghost");
    keys(key::enter);
    run();
    EXPECT_EQ(row(2), padded(""));
    keys(key::esc);
    run();
    EXPECT_EQ(readFile("text.txt"), "");
}

}  // namespace
}  // namespace kx::test
