/*
 * Drives the editor menu with scripted keys and checks its screens, the stored command and the
 * child programs started. The key "3" opens it from the options menu; "1" stores a fixed command
 * and "2" asks for one, and both write the settings file and return, while Esc returns without
 * writing. The command is the last text of the file, index 12 in SettingsLines::texts. Ctrl+E on
 * the options menu runs it, so rig.processes.children shows what is held in memory.
 */
#include "tests/options/options_fixture.h"

namespace kx::test {
namespace {

Picture editorMenu() {
    Picture p = menuFrame(FIXTURE_ROLES);
    p.put(1, 17, "SET EDITOR MENU", "E4");
    p.put(4, 10, " Press choice number ", "03");
    p.put(7, 10, "<1> Kovex Editor", "F1");
    p.put(9, 10, "<2> Other Editor", "F1");
    p.put(11, 10, "<ESC> Exit Set Editor", "F1");
    return p;
}

using EditorMenuTest = OptionsTest;

TEST_F(EditorMenuTest, ShowsTheMenu) {
    EXPECT_EQ(run({"3"}).kind, RunOutcome::ScriptUsedUp);
    expectScreen(screen(), editorMenu());
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 1, false}));
    // The lowest menu line is on row 11, and the cursor waits at the start of the row below it.
    EXPECT_EQ(screen().cursorRow(), 12);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(EditorMenuTest, OtherKeysAreIgnoredWithoutABeep) {
    // The second "3" is the first digit past the two choices. Ctrl+Q and Ctrl+E quit or start the
    // editor from the options menu but must do nothing here, hence the check for no children.
    const auto outcome = run({"3", "3", "a", key::up, key::enter, key::ctrl('P'), key::ctrl('Q'), key::ctrl('E')});
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.display.beeps, 0);
    EXPECT_TRUE(rig.processes.children.empty());
    expectScreen(screen(), editorMenu());
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

TEST_F(EditorMenuTest, EscReturnsWithoutWriting) {
    EXPECT_EQ(run({"3", key::esc}).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rowText(screen(), 1).substr(16, 16), "SET OPTIONS MENU");
    EXPECT_EQ(settingsBytes(), fixtureFile());

    // A second run adds one more Esc, which ends the program from the options menu, to show that
    // the end of the program does not write the file either.
    Rig again;
    for (const Text& k : {Text("3"), key::esc, key::esc}) again.keys.add(k);
    EXPECT_EQ(runHeadless(again, runOptionsProgram).kind, RunOutcome::Ended);
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

TEST_F(EditorMenuTest, OwnEditorIsStoredAndWritten) {
    EXPECT_EQ(run({"3", "1"}).kind, RunOutcome::ScriptUsedUp);
    SettingsLines expected;
    // Choice 1 stores this command without asking, and the file already holds it while the program
    // waits at the options menu.
    expected.texts[12] = "edkx.exe";
    EXPECT_EQ(settingsBytes(), settingsFile(expected));
    EXPECT_EQ(rowText(screen(), 1).substr(16, 16), "SET OPTIONS MENU");
}

TEST_F(EditorMenuTest, EntryScreenAsksWithAQuestionMark) {
    run({"3", "2"});
    Picture expected = menuFrame(FIXTURE_ROLES);
    expected.put(1, 17, "SET EDITOR MENU", "E4");
    expected.put(4, 10, "Enter Path of Editor", "03");
    // The question mark and its blank take columns 10 and 11, so typing starts at column 12.
    expected.put(6, 10, "? ", "F1");
    expectScreen(screen(), expected);
    EXPECT_EQ(screen().cursorRow(), 6);
    EXPECT_EQ(screen().cursorColumn(), 12);
}

// The typedText field goes in key by key; stored is the line as it stands in the file. A comma or
// a leading blank brings quotes around the whole text, while a quote inside a text with neither
// stays as typed.
struct CommandCase {
    const char* name;
    std::string typedText;
    std::string stored;
};

class EditorCommandTest : public OptionsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EditorCommandTest, TypedCommandIsStoredAndWritten) {
    EXPECT_EQ(run(joined({{"3", "2"}, typed(GetParam().typedText)})).kind, RunOutcome::ScriptUsedUp);
    SettingsLines expected;
    expected.texts[12] = GetParam().stored;
    EXPECT_EQ(settingsBytes(), settingsFile(expected));
    EXPECT_EQ(rowText(screen(), 1).substr(16, 16), "SET OPTIONS MENU");
}

// The whole typed line, written quoted where the file needs it.
INSTANTIATE_TEST_SUITE_P(Commands, EditorCommandTest,
                         ::testing::Values(CommandCase{"AsTyped", "nano -w", "nano -w"},
                                           CommandCase{"LeadingBlanksKeptQuoted", "   joe", "\"   joe\""},
                                           CommandCase{"EmptyStaysEmpty", "", ""},
                                           CommandCase{"CommaKeptQuoted", "ed a,b", "\"ed a,b\""},
                                           CommandCase{"QuoteInsideKeptPlain", "vi \"my notes\"", "vi \"my notes\""},
                                           CommandCase{"MissingProgramStoredAnyway", "nosuch.exe", "nosuch.exe"},
                                           CommandCase{"LineFeedAndCtrlZDropped", "ed\x1a x\ny", "ed xy"}),
                         caseName<CommandCase>);

// A command the file cannot hold beeps, says so under the entry and asks again.
TEST_F(EditorMenuTest, ACommandTheFileCannotHoldIsAskedAgain) {
    // This line starts with a quote, which the file cannot hold. The vi a,b of the second run has
    // a comma but no quote, so it is accepted.
    run(joined({{"3", "2"}, typed("\"vi a,b\"")}));
    Picture refused = menuFrame(FIXTURE_ROLES);
    refused.put(1, 17, "SET EDITOR MENU", "E4");
    refused.put(4, 10, "Enter Path of Editor", "03");
    refused.put(6, 10, "? ", "F1");
    putCannotHold(refused);
    expectScreen(screen(), refused);
    EXPECT_EQ(screen().cursorColumn(), 12);
    EXPECT_EQ(rig.display.beeps, 1);
    EXPECT_EQ(settingsBytes(), fixtureFile()) << "nothing is written before a text is taken";

    Rig next;
    for (const auto& k : joined({{"3", "2"}, typed("\"vi a,b\""), typed("vi a,b"), {key::ctrl('E')}}))
        next.keys.add(k);
    runHeadless(next, runOptionsProgram);
    // The child gets the command without quotes while the file line below carries them: the quotes
    // belong to the written form alone.
    EXPECT_EQ(next.processes.children, (std::vector<Text>{"vi a,b"}));
    SettingsLines expected;
    expected.texts[12] = "\"vi a,b\"";
    EXPECT_EQ(settingsBytes(), settingsFile(expected));
}

// The stored command is what EDIT runs from the options menu afterwards.
TEST_F(EditorMenuTest, EditRunsTheNewCommand) {
    run(joined({{"3", "2"}, typed("nano"), {key::ctrl('E')}}));
    // The fixture's command is vi, so nano has to come from the entry just typed.
    EXPECT_EQ(rig.processes.children, (std::vector<Text>{"nano"}));
}

}  // namespace
}  // namespace kx::test
