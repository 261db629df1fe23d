// The movement keys: their arithmetic on the state, and what the screen shows.
#include "editor/editor_steps.h"
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Checks the movement keys on two levels. The table test calls the step functions directly on an
// EditorState and compares line count, current line and top line, with no screen involved; the
// fixture tests then press the keys and read rows, colours and beeps. Both rest on the same
// window: 16 lines on rows 2..17, so the current line stands on row current - top + 2.
struct Position {
    int lineCount;
    int currentLine;
    int topLine;
    friend bool operator==(const Position&, const Position&) = default;
};

// Lets a failed comparison print the three numbers, and the messages below stream the starting
// position through it.
std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "{lines " << p.lineCount << ", current " << p.currentLine << ", top " << p.topLine << "}";
}

struct Move {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing and convert to it.
    bool (*run)(EditorState&);  // true when the editor beeps
};

const Move DOWN{"Down", moveDown};
const Move UP{"Up", moveUp};
// The comma runs the move and then yields false, so moves that report no beep fit the same
// signature as moveDown and moveUp.
const Move HOME{"Home", [](EditorState& s) { return moveToTop(s), false; }};
const Move END{"End", [](EditorState& s) { return moveToEnd(s), false; }};
const Move PAGE_UP{"PgUp", [](EditorState& s) { return pageUp(s), false; }};
const Move PAGE_DOWN{"PgDn", [](EditorState& s) { return pageDown(s), false; }};

TEST(Navigation, MovesKeepTheWindowRule) {
    struct Case {
        Move move;
        Position from;
        Position to;
        bool beeps;
    };
    // With 100 lines the last top is 100 - 15 = 85. Down from 16 with top 1 leaves the window, so
    // the top becomes 2. A page moves both numbers by 15: PgDn takes 1 to 16, and from 90 it would
    // reach 105, so it stops at 100 with top 85. PgUp from 10 with top 5 would go below 1, so both
    // stop at 1.
    const std::vector<Case> cases = {
        {DOWN, {100, 5, 1}, {100, 6, 1}, false},
        {DOWN, {100, 16, 1}, {100, 17, 2}, false},
        {DOWN, {100, 100, 85}, {100, 100, 85}, true},
        {UP, {100, 6, 1}, {100, 5, 1}, false},
        {UP, {100, 20, 20}, {100, 19, 19}, false},
        {UP, {100, 1, 1}, {100, 1, 1}, true},
        {HOME, {100, 90, 80}, {100, 1, 1}, false},
        {END, {100, 3, 1}, {100, 100, 85}, false},
        {END, {16, 3, 1}, {16, 16, 1}, false},
        {PAGE_DOWN, {100, 1, 1}, {100, 16, 16}, false},
        {PAGE_DOWN, {100, 90, 80}, {100, 100, 85}, false},
        {PAGE_DOWN, {16, 1, 1}, {16, 16, 1}, false},
        {PAGE_UP, {100, 20, 18}, {100, 5, 3}, false},
        {PAGE_UP, {100, 10, 5}, {100, 1, 1}, false},
        // An empty buffer.
        {DOWN, {0, 1, 1}, {0, 0, 1}, true},
        {END, {0, 1, 1}, {0, 0, 1}, false},
        {PAGE_DOWN, {0, 1, 1}, {0, 0, 1}, false},
        {UP, {0, 0, 1}, {0, 1, 1}, true},
        {HOME, {0, 0, 1}, {0, 1, 1}, false},
        {PAGE_UP, {0, 0, 1}, {0, 1, 1}, false},
    };
    for (const Case& c : cases) {
        EditorState s;
        s.lineCount = c.from.lineCount;
        s.currentLine = c.from.currentLine;
        s.topLine = c.from.topLine;
        const bool beeped = c.move.run(s);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Position{s.lineCount, s.currentLine, s.topLine}), c.to) << c.move.name << " from " << c.from;
        EXPECT_EQ(beeped, c.beeps) << c.move.name << " from " << c.from;
    }
}

TEST_F(EditorTest, EditingScreenShowsSixteenLinesAndTheHelpRows) {
    load(numberedLines(20));
    run();
    EXPECT_EQ(row(1), padded(""));
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(row(i + 1), padded("line " + std::to_string(i)));
    EXPECT_EQ(colors(2), repeat(HIGHLIGHT, 6) + repeat(MENU, 74));
    EXPECT_EQ(colors(3), repeat(MENU, 80));
    EXPECT_EQ(row(18), "EDIT FUNCTIONS: INSERT a line      DELETE a line       BACKSPACE:replace a line ");
    EXPECT_EQ(row(19), "\x19:down a line   \x18:up a line   " + std::string(5, ' ') + "\x1a search down  " +
                           std::string(5, ' ') + "\x1b search up              ");
    EXPECT_EQ(row(20), "END of file     HOME:top of file   PAGE UP:screen up   PAGE DOWN:screen  down   ");
    EXPECT_EQ(row(21), padded("ESC:quit/save"));
    for (int r = 18; r <= 21; ++r) EXPECT_EQ(colors(r), repeat(PROMPT, 80)) << r;
    for (int r = 22; r <= 24; ++r) {
        EXPECT_EQ(row(r), padded("")) << r;
        EXPECT_EQ(colors(r), repeat(MENU, 80)) << r;
    }
    EXPECT_EQ(colors(25), repeat(MENU, 80));
    // Between keys the cursor rests in the last cell of row 24, away from the text.
    EXPECT_EQ(screen().cursorRow(), 24);
    EXPECT_EQ(screen().cursorColumn(), 80);
}

TEST_F(EditorTest, PageDownAndEndMoveTheWindowAsTheExamplesSay) {
    load(numberedLines(100));
    keys(key::pageDown);
    run();
    EXPECT_EQ(row(2), padded("line 16"));
    EXPECT_EQ(highlightedRow(), 2);

    keys({key::end, key::pageUp, key::up, key::up});
    run();
    // End: line 100 on row 17, top 85. PgUp: current 85, top 70. Up twice: current 83.
    EXPECT_EQ(row(2), padded("line 70"));
    EXPECT_EQ(highlightedRow(), 15);
    EXPECT_EQ(row(15), padded("line 83"));
    EXPECT_EQ(rig().display.beeps, 0);

    keys({key::home, key::up, key::end, key::down});
    run();
    EXPECT_EQ(rig().display.beeps, 2);
    EXPECT_EQ(row(17), padded("line 100"));
    EXPECT_EQ(highlightedRow(), 17);
}

TEST_F(EditorTest, OtherKeysOnlyReprintTheHelpRows) {
    load(numberedLines(3));
    run();
    const std::string shown = screenText(screen());
    keys({"x", "7", key::enter, "\t", key::f1, key::ctrl('E'), key::ctrl('Q')});
    // The script running out means the editor was still waiting for a key: none of these ended it.
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(screenText(screen()), shown);
    EXPECT_TRUE(rig().processes.children.empty());
}

TEST_F(EditorTest, AnEmptyCurrentLineIsHighlightedFromItsSecondRedrawOn) {
    load("a\r\nb\r\n");
    keys({key::backspace, key::enter});
    run();
    EXPECT_EQ(row(2), padded(""));
    EXPECT_EQ(cellColor(screen(), 2, 1), MENU);
    // Home redraws the text, and the empty line now shows one highlighted blank.
    keys({"x", key::home});
    run();
    EXPECT_EQ(cellColor(screen(), 2, 1), HIGHLIGHT);
    EXPECT_EQ(cellColor(screen(), 2, 2), MENU);
    keys(key::esc);
    run();
    EXPECT_EQ(readFile("text.txt"), "\r\nb\r\n");
}

// Each line takes one row: a tab reaches the next multiple of 8, a code the
// print rules act on shows as one placeholder cell, a line wider than the row
// is cut with » in column 80. The highlighted line, when cut, shows whole on
// rows 22..24. The text stays as it was.
TEST_F(EditorTest, EachLineTakesOneRow) {
    const std::string wide = std::string(100, 'A') + "|" + std::string(250, 'B');
    // The literal is split before "d" because d is a hex digit and would otherwise be read as part
    // of the \x1e escape.
    const std::string file = "a\tb\r\nab\t\tc\r\n\a\x0c\x1e" "d\r\n" + std::string(80, 'E') + "\r\n" + wide +
                             "\r\n\t" + std::string(73, 'F') + "\r\nlast\r\n";
    load(file);
    // Four steps down make the wide fifth line current, on row 6.
    keys({key::down, key::down, key::down, key::down});
    run();
    EXPECT_EQ(row(2), padded("a       b"));
    // The first tab fills up to cell 8 and the second to cell 16, so c lands in column 17.
    EXPECT_EQ(row(3), padded("ab              c"));
    EXPECT_EQ(row(4), padded("\xfe\xfe\xfe" "d"));
    EXPECT_EQ(row(5), std::string(80, 'E'));
    EXPECT_EQ(row(6), std::string(79, 'A') + "\xaf");
    EXPECT_EQ(colors(6), repeat(HIGHLIGHT, 80));
    // The tab takes 8 cells and 73 letters follow, 81 in all: one too many, so 71 letters stay and
    // the mark takes column 80.
    EXPECT_EQ(row(7), std::string(8, ' ') + std::string(71, 'F') + "\xaf");
    EXPECT_EQ(row(8), padded("last"));
    EXPECT_EQ(rig().display.beeps, 0) << "a bell in a line is shown, not rung";
    // The highlighted line whole on rows 22..24, cut after 239 cells.
    EXPECT_EQ(row(22) + row(23) + row(24), std::string(100, 'A') + "|" + std::string(138, 'B') + "\xaf");
    EXPECT_EQ(colors(22), repeat(MENU, 80));

    keys({key::up, key::up});
    run();
    EXPECT_EQ(row(22) + row(23) + row(24), std::string(240, ' ')) << "a line of 80 cells is not cut";
    keys(key::esc);
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("text.txt"), file);
}

}  // namespace
}  // namespace kx::test
