// Line insertion after the current line, one typed line per pass.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Each run replays the whole script from the start. That works because the earlier runs stop
// before the editor saves, so text.txt still holds the ten lines each time; a run after a save
// would insert the word a second time.
TEST_F(EditorTest, InsertedLineFollowsTheCurrentOneAndTheDialogueOpensAgain) {
    load(numberedLines(10));
    keys({key::down, key::down, key::down, key::down, key::ins});
    run();
    EXPECT_EQ(row(18), padded("Enter line to insert after line 5"));
    EXPECT_EQ(row(19), padded("Press ESCAPE to end insertion"));

    type("word");
    keys(key::enter);
    run();
    EXPECT_EQ(row(6), padded("line 5"));
    EXPECT_EQ(row(7), padded("word"));
    EXPECT_EQ(highlightedRow(), 7);
    EXPECT_EQ(row(8), padded("line 6"));
    EXPECT_EQ(row(12), padded("line 10"));
    EXPECT_EQ(row(18), padded("Enter line to insert after word"));
    EXPECT_EQ(row(22), padded(""));

    keys(key::esc);
    run();
    EXPECT_EQ(highlightedRow(), 7);
    EXPECT_EQ(row(18).substr(0, 14), "EDIT FUNCTIONS");
    EXPECT_EQ(row(12), padded("line 10"));
    EXPECT_EQ(row(13), padded(""));

    // The Escape before this one only closed the insertion; this one leaves the editor, which
    // writes the file.
    keys(key::esc);
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    std::string expected = numberedLines(10);
    expected.insert(expected.find("line 6"), "word\r\n");
    EXPECT_EQ(readFile("text.txt"), expected);
}

TEST_F(EditorTest, InsertionKeepsTypedTextWhole) {
    struct Case {
        const char* what;
        std::vector<Text> keys;
        std::string added;  // lines added after line 1
    };
    // Escape has two meanings here: after typed characters it inserts them as a line, on an empty
    // entry it ends the insertion. Keys that are not text, such as Left and F1, add nothing to the
    // line.
    const std::vector<Case> cases = {
        {"commas, quotes and leading blanks", typed("  a, \"b\" "), "  a, \"b\" \r\n"},
        {"Esc after one character inserts it", {"q", key::esc}, "q\r\n"},
        {"Enter alone inserts an empty line", {key::enter}, "\r\n"},
        {"Backspace and arrows while typing",
         {"x", "y", key::backspace, key::left, key::f1, "z", key::enter},
         "xz\r\n"},
        {"Tab and Control letters", {"\t", key::ctrl('B'), key::enter}, "\t\x02\r\n"},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load("one\r\ntwo\r\n");
        keys(key::ins);
        keys(c.keys);
        // A case that does not finish its own entry gets an Enter, so that the first Escape below
        // meets an empty entry and the second leaves the editor.
        if (c.keys.back() != key::enter && c.keys.back() != key::esc) keys(key::enter);
        keys({key::esc, key::esc});
        EXPECT_EQ(run().kind, RunOutcome::Ended) << c.what;
        EXPECT_EQ(readFile("text.txt"), "one\r\n" + c.added + "two\r\n") << c.what;
        // Without this the next case would first replay all the keys of this one.
        resetScript();
    }
}

TEST_F(EditorTest, TheTypedLineEchoesOnRow22) {
    load("one\r\n");
    keys(key::ins);
    type("ab");
    run();
    EXPECT_EQ(row(22), padded("ab"));
    // The poll follows the prompt rows of the next pass.
    EXPECT_EQ(screen().cursorRow(), 20);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(EditorTest, InsertingAtTheBottomOfTheWindowMovesItDown) {
    load(numberedLines(30));
    for (int i = 0; i < 15; ++i) keys(key::down);
    keys(key::ins);
    type("new");
    keys(key::enter);
    run();
    EXPECT_EQ(row(2), padded("line 2"));
    EXPECT_EQ(row(16), padded("line 16"));
    EXPECT_EQ(row(17), padded("new"));
    EXPECT_EQ(highlightedRow(), 17);
}

TEST_F(EditorTest, InsertingAfterTheLastLineAppends) {
    // The last line has no line end in the file. It must gain one on saving, or "three" would run
    // into "two".
    load("one\r\ntwo");
    keys({key::end, key::ins});
    type("three");
    keys({key::enter});
    type("four");
    keys({key::enter, key::esc, key::esc});
    run();
    EXPECT_EQ(readFile("text.txt"), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST_F(EditorTest, ALongCurrentLineIsCutOnThePromptRow) {
    load(std::string(60, 's') + "\r\n");
    keys(key::ins);
    run();
    // The prompt takes 27 characters, the cut text 51 and the mark \xaf one: 79 in all, which
    // leaves column 80 blank.
    EXPECT_EQ(row(18), padded("Enter line to insert after " + std::string(51, 's') + "\xaf"));
    EXPECT_EQ(row(19), padded("Press ESCAPE to end insertion"));
}

TEST_F(EditorTest, InsertionIntoAnEmptyBufferMakesLineOne) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<Text> before;
    };
    for (const Case& c :
         {Case{"an empty file just loaded", "", {}}, Case{"every line deleted", "a\r\nb\r\n", {key::del, key::del}}}) {
        TempDir own;
        writeFile("Kx.Set", EDITOR_SETTINGS);
        load(c.file);
        keys(c.before);
        keys(key::ins);
        type("first");
        keys(key::enter);
        run();
        EXPECT_EQ(row(2), padded("first")) << c.what;
        EXPECT_EQ(highlightedRow(), 2) << c.what;
        EXPECT_EQ(row(18), padded("Enter line to insert after first")) << c.what;
        keys({key::esc, key::esc});
        run();
        EXPECT_EQ(readFile("text.txt"), "first\r\n") << c.what;
        resetScript();
    }
}

// No save may write a file that loads as a long file: insertion stops at 2000 lines.
TEST_F(EditorTest, InsertionStopsWithABeepAt2000LinesAndLosesNothing) {
    load(numberedLines(1998));
    keys({key::end, key::ins, "a", key::enter, "b", key::enter});
    run();
    // "b" made line 2000; the next pass finds no room, beeps and ends.
    EXPECT_EQ(rig().display.beeps, 1);
    EXPECT_EQ(row(18).substr(0, 14), "EDIT FUNCTIONS");
    EXPECT_EQ(row(17), padded("b"));
    // With 2000 lines Ins only beeps and opens no entry, so this single Escape already leaves the
    // editor and saves. The count of 2 includes the first beep, because the run replays the whole
    // script on a new display.
    keys({key::ins, key::esc});
    run();
    EXPECT_EQ(rig().display.beeps, 2);
    EXPECT_EQ(readFile("text.txt"), numberedLines(1998) + "a\r\nb\r\n");
    // The file saved loads whole again, not as a long file.
    resetScript();
    // The script was cleared first because the file is now saved: replaying the old keys would
    // edit it again.
    openExisting("text.txt");
    run();
    EXPECT_EQ(row(18).substr(0, 14), "EDIT FUNCTIONS");
}

// An entry takes 32766 characters, then beeps: the key that ends it still
// fits in a text, so a long paste never stops the editor with error 15.
TEST_F(EditorTest, EntriesTake32766CharactersThenBeep) {
    const std::string longest(32766, 'p');
    load("one\r\n");
    keys(key::ins);
    // "q" and "r" are each refused with a beep, and the Enter after them is still taken.
    type(longest + "qr");
    keys({key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(rig().display.beeps, 2);
    EXPECT_EQ(readFile("text.txt"), "one\r\n" + longest + "\r\n");

    // In the file-name entry Escape is part of the name: it is refused too.
    resetScript();
    keys("2");
    type(longest);
    // Escape and "x" make the two beeps. Enter still ends the entry, and the overlong name then
    // leads to an error stop.
    keys({key::esc, "x", key::enter});
    EXPECT_EQ(run().kind, RunOutcome::ErrorStop);
    EXPECT_EQ(rig().display.beeps, 2);
}

}  // namespace
}  // namespace kx::test
