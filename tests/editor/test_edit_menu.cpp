// The EDIT MENU, its command bar, the file-name entry and a new file's first line.
#include "tests/editor/editor_fixture.h"

namespace kx::test {
namespace {

// Feeds scripted keys to the editor through the shared fixture and compares whole screen rows,
// cell colors, beeps, started programs and written files with exact values. A test queues keys,
// calls run(), looks at the screen and may queue more; a later run() shows the effect of the
// earlier keys together with the new ones. Text rows are 80 characters, while a color row holds
// two hex digits for each cell, so 21 cells make 42 characters.
const std::string WALL = "\xba";
const std::string TOP = "\xcd";

TEST_F(EditorTest, EditMenuScreen) {
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    // The counts must add up to a full row: 1 + 18 + 9 + 51 + 1 = 80. The title therefore starts
    // at index 19, where the name-entry test looks for it again.
    EXPECT_EQ(row(1), "\xc9" + repeat(TOP, 18) + "EDIT MENU" + repeat(TOP, 51) + "\xbb");
    EXPECT_EQ(colors(1), repeat(CONTROL_KEY, 80));
    // Builds one row of the inner box: 3 cells of walls, 6 blanks, a 39-cell text field, a wall,
    // 30 blanks and the outer wall, 80 in all. The text may have at most 39 characters, because
    // the unsigned subtraction would wrap round for a longer one.
    const auto boxRow = [&](const std::string& text) {
        return WALL + " " + WALL + std::string(6, ' ') + text + std::string(39 - text.size(), ' ') + WALL +
               std::string(30, ' ') + WALL;
    };
    EXPECT_EQ(row(4), boxRow("Press Choice Number"));
    EXPECT_EQ(row(7), boxRow("<1> Enter New File"));
    EXPECT_EQ(row(9), boxRow("<2> Edit Existing File"));
    // Colors split a box row at other places than the text does: 2 + 7 cells on the left, 40 for
    // the text field and its wall, then 2 + 29 on the right, again 80. The first 9 cells are the
    // reason why the box text starts at index 9.
    const std::string menuBoxLeft = repeat(CONTROL_KEY, 2) + repeat(MENU, 7);
    const std::string rightOfBox = repeat("00", 2) + repeat(CONTROL_KEY, 29);
    EXPECT_EQ(colors(4), menuBoxLeft + repeat(PROMPT, 19) + repeat(MENU, 21) + rightOfBox);
    EXPECT_EQ(colors(7), menuBoxLeft + repeat(MENU, 40) + rightOfBox);
    EXPECT_EQ(row(23).substr(5, 9), "FORMAT   ");
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 1, false}));
    EXPECT_EQ(screen().borderColor(), 1);
}

TEST_F(EditorTest, EditMenuBeepsAtEveryOtherKeyAndKeepsItsScreen) {
    run();
    // The menu as drawn before any key is the reference; a refused key that echoed or scrolled
    // would make the second text differ.
    const std::string menu = screenText(screen());
    const std::vector<Text> refused = {"3",     "a",     key::enter,     key::esc,
                                       key::up, key::f1, key::ctrl('B'), key::ctrl('Z')};
    keys(refused);
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    // One beep for each refused key, 8 here, so a key that is silently ignored fails as well.
    EXPECT_EQ(rig().display.beeps, static_cast<int>(refused.size()));
    EXPECT_EQ(screenText(screen()), menu);
}

TEST_F(EditorTest, CommandKeysGoToTheCommandBar) {
    struct Case {
        Text key;
        Text module;
    };
    for (const Case& c :
         {Case{key::ctrl('F'), "frmKx.tbc"}, Case{key::ctrl('S'), "kwkkx.tbc"}, Case{key::ctrl('P'), "pthkx.tbc"}}) {
        // A transfer ends the run, so each command key gets a rig of its own and starts from a new
        // menu.
        Rig one;
        one.keys.add(c.key);
        const RunOutcome outcome = runHeadless(one, runEditorProgram);
        EXPECT_EQ(outcome.kind, RunOutcome::Transfer);
        EXPECT_EQ(outcome.module, c.module);
        // The editor transfers at once: its menu is still on the screen.
        EXPECT_EQ(rowText(one.console.screen(), 4).substr(9, 19), "Press Choice Number") << c.module;
    }
}

TEST_F(EditorTest, DosAndEditComeBackToARebuiltMenuThatStillWorks) {
    run();
    const std::string menu = screenText(screen());
    // The two keys start one child each, in this order: Ctrl+D gives the empty name, Ctrl+E gives
    // edkx.exe.
    keys({key::ctrl('D'), key::ctrl('E')});
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig().processes.children, (std::vector<Text>{"", "edkx.exe"}));
    EXPECT_EQ(screenText(screen()), menu);

    // An equal screen does not prove that the menu still reads keys, so a file is opened through
    // it and its first line must reach row 2.
    load("alpha\r\n", "a.txt");
    run();
    EXPECT_EQ(row(2), padded("alpha"));
}

TEST_F(EditorTest, NameEntryScreenAndEcho) {
    // Backspace takes the "b" away, and Right and Del add nothing, which leaves "ac".
    keys({"2", "a", "b", key::backspace, "c", key::right, key::del});
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(row(1).substr(19, 9), "EDIT MENU");
    EXPECT_EQ(row(4), padded(std::string(9, ' ') + "Enter name of file"));
    EXPECT_EQ(colors(4), repeat(MENU, 9) + repeat(PROMPT, 18) + repeat(MENU, 53));
    EXPECT_EQ(row(5), padded(std::string(9, ' ') + "ac"));
    EXPECT_EQ(colors(5), repeat(MENU, 80));
    // Row 9 held the second menu choice and must be blank now, while the frame on row 22 and the
    // command bar on row 23 stay.
    EXPECT_EQ(row(9), padded(""));
    EXPECT_EQ(row(22).substr(0, 3), "\xcc" + TOP + TOP);
    EXPECT_EQ(row(23).substr(5, 9), "FORMAT   ");
}

TEST_F(EditorTest, EscapeAndControlLettersBecomePartOfTheName) {
    // Backspace on the empty entry and arrow keys change nothing; the command bar is off.
    keys({"1", key::backspace, key::left, "n", key::esc, key::ctrl('F'), "\t", "w", key::enter});
    type("first");
    // Enter takes the first line and opens insertion; the first Escape leaves insertion and the
    // second one saves and ends.
    keys({key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    // Escape is byte 1b and Ctrl+F byte 06. Both stand in the name in typing order, so Ctrl+F did
    // not transfer as it does on the menu.
    EXPECT_EQ(readFile("n\x1b\x06\tw"), "first\r\n");
}

TEST_F(EditorTest, EnterAloneGivesAnEmptyNameThatCannotBeOpened) {
    // Choice 2 accepts the empty name and fails at the open; choice 1 refuses it with a beep, as
    // ANewFileNeedsAName shows.
    keys({"2", key::enter});
    EXPECT_EQ(run().kind, RunOutcome::ErrorStop);
    EXPECT_EQ(row(8).substr(0, 21), "Error 64  at pgm-ctr:");
    EXPECT_EQ(colors(8).substr(0, 42), repeat("70", 21));
}

// The whole typed line, as insertion takes it.
TEST_F(EditorTest, NewFileFirstLineIsTheWholeTypedLineAndInsertionFollows) {
    keys({"1", "n", key::enter});
    type("  first, \"kept\"");
    // The run stops before Enter so that the echo behind the first-line prompt can be seen; the
    // editing screen replaces it afterwards.
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(row(10), padded("Enter first line?   first, \"kept\""));

    keys(key::enter);
    run();
    EXPECT_EQ(row(2), padded("  first, \"kept\""));
    // The highlight covers the 15 characters of the text, leading blanks and quotes included, and
    // not the 65 padding cells.
    EXPECT_EQ(colors(2), repeat(HIGHLIGHT, 15) + repeat(MENU, 65));
    EXPECT_EQ(row(18), padded("Enter line to insert after   first, \"kept\""));
    EXPECT_EQ(row(19), padded("Press ESCAPE to end insertion"));
    EXPECT_EQ(colors(18), repeat(PROMPT, 80));
    keys({key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("n"), "  first, \"kept\"\r\n");
}

// A new file without a name could never be saved: Enter alone beeps and the
// entry goes on, also after Backspace has emptied it.
TEST_F(EditorTest, ANewFileNeedsAName) {
    keys({"1", key::enter, "a", key::backspace, key::enter});
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig().display.beeps, 2);
    EXPECT_EQ(row(4), padded(std::string(9, ' ') + "Enter name of file"));
    EXPECT_EQ(row(5), padded(""));
    // Row 10 would hold the first-line prompt; blank, it shows that neither Enter got past the
    // name entry.
    EXPECT_EQ(row(10), padded(""));

    // The refused Enters leave nothing behind: the name saved below is "n" alone.
    type("n");
    keys(key::enter);
    type("first");
    keys({key::enter, key::esc, key::esc});
    EXPECT_EQ(run().kind, RunOutcome::Ended);
    EXPECT_EQ(readFile("n"), "first\r\n");
}

}  // namespace
}  // namespace kx::test
