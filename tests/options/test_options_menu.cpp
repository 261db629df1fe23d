/*
 * Drives the options menu, where the program starts, with scripted keys and checks how each run
 * ends and what it leaves on the screen and in the file. Esc and Ctrl+Q end the program, six
 * command letters end the run with a transfer to a named module, and Ctrl+D and Ctrl+E start a
 * child and come back to the menu. The last test runs the program on a thread of its own, through
 * pthread because std::thread offers no way to set the stack size.
 */
#include <pthread.h>

#include "tests/options/options_fixture.h"

namespace kx::test {
namespace {

Picture optionsMenu(const RoleColors& roles) {
    Picture p = menuFrame(roles);
    p.put(1, 17, "SET OPTIONS MENU", roles.controlKey);
    p.put(7, 10, "<1> Choose Colors", roles.menu);
    p.put(9, 10, "<2> Set Supplemental Paths", roles.menu);
    p.put(11, 10, "<3> Choose Editor", roles.menu);
    p.put(13, 10, "<ESC> Exit Set Options", roles.menu);
    p.put(4, 10, " Press choice number ", roles.prompt);
    return p;
}

using OptionsMenuTest = OptionsTest;

TEST_F(OptionsMenuTest, ShowsTheMenuAndWaitsInMenuColours) {
    EXPECT_EQ(run().kind, RunOutcome::ScriptUsedUp);
    expectScreen(screen(), optionsMenu(FIXTURE_ROLES));
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 1, false}));
    EXPECT_EQ(screen().borderColor(), 2);
    // The prompt line is printed last: the cursor waits below it.
    EXPECT_EQ(screen().cursorRow(), 5);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(OptionsMenuTest, OtherKeysAreDroppedSilently) {
    // "4" is the first digit past the choices, and Ctrl+B and Ctrl+Z are control letters without a
    // command on the bar.
    const auto outcome = run({"4", "9", "0", key::enter, key::up, key::f1, "a", key::backspace, key::ctrl('B'),
                              key::ctrl('Z'), "\t"});
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.display.beeps, 0);
    expectScreen(screen(), optionsMenu(FIXTURE_ROLES));
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

TEST_F(OptionsMenuTest, EscEndsOnTheMenuBackgroundWithoutWriting) {
    const auto outcome = run({key::esc});
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(outcome.exitStatus, 0);
    expectScreen(screen(), blankScreen("F1"));
    // The cleared cells keep background 1, but the current colours are already 15 on 0 and the
    // border has gone from 2 to 0. Ctrl+Q differs in the cells, which it clears to 15 on 0.
    EXPECT_EQ(screen().currentAttribute(), (ColorAttribute{15, 0, false}));
    EXPECT_EQ(screen().borderColor(), 0);
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

TEST_F(OptionsMenuTest, QuitLeavesABlackScreen) {
    EXPECT_EQ(run({key::ctrl('Q')}).kind, RunOutcome::Ended);
    expectScreen(screen(), blankScreen("F0"));
    EXPECT_EQ(screen().borderColor(), 0);
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

struct TransferCase {
    char letter;
    const char* module;
};

class OptionsTransferTest : public OptionsTest, public ::testing::WithParamInterface<TransferCase> {};

// SEARCH transfers at once here: the menu stays on the screen.
TEST_P(OptionsTransferTest, CommandLetterTransfersFromTheMenu) {
    const auto outcome = run({key::ctrl(GetParam().letter)});
    EXPECT_EQ(outcome.kind, RunOutcome::Transfer);
    EXPECT_EQ(outcome.module, GetParam().module);
    expectScreen(screen(), optionsMenu(FIXTURE_ROLES));
}

// D, E and Q are left out because they do not transfer. Each module name has to match letter for
// letter, mixed case included.
INSTANTIATE_TEST_SUITE_P(Commands, OptionsTransferTest,
                         ::testing::Values(TransferCase{'F', "frmKx.tbc"}, TransferCase{'S', "kwkkx.tbc"},
                                           TransferCase{'C', "cdeKx.TBC"}, TransferCase{'A', "alfKx.tbc"},
                                           TransferCase{'R', "FrqKx.tbc"}, TransferCase{'P', "pthkx.tbc"}),
                         [](const ::testing::TestParamInfo<TransferCase>& p) { return std::string(1, p.param.letter); });

// DOS and EDIT come back to the menu with the settings held in memory, even
// when the file changed meanwhile, and the menu takes keys as before.
TEST_F(OptionsMenuTest, DosAndEditRestartAtTheMenuWithTheSettingsInMemory) {
    // The file written here has border 7 and other colours for each role. Reading it again after a
    // child would change the picture, so the old colours and border 2 below show that memory is
    // used.
    rig.processes.onChild = [](const Text&) {
        SettingsLines other;
        other.colors = {1, 2, 3, 4, 5, 6, 7};
        writeFile("Kx.Set", settingsFile(other));
    };
    EXPECT_EQ(run({key::ctrl('D'), key::ctrl('E')}).kind, RunOutcome::ScriptUsedUp);
    // DOS is recorded as an empty command and EDIT as the fixture's editor.
    EXPECT_EQ(rig.processes.children, (std::vector<Text>{"", "vi"}));
    expectScreen(screen(), optionsMenu(FIXTURE_ROLES));
    EXPECT_EQ(screen().borderColor(), 2);
}

TEST_F(OptionsMenuTest, KeysWorkAfterDos) {
    EXPECT_EQ(run({key::ctrl('D'), "3", key::esc, key::esc}).kind, RunOutcome::Ended);
    expectScreen(screen(), blankScreen("F1"));
}

// Going round the menus many times in a small stack: nothing may nest.
TEST_F(OptionsMenuTest, GoingRoundManyTimesKeepsTheStackFlat) {
    // In each round "3" opens the editor menu, "7" is ignored there, Esc returns and "9" is
    // ignored in the options menu. That makes 80,000 keys before the last Esc ends the program.
    for (int round = 0; round < 20000; ++round)
        for (const Text& k : {Text("3"), Text("7"), key::esc, Text("9")}) rig.keys.add(k);
    rig.keys.add(key::esc);

    // A pthread start routine takes a single pointer, so the rig and the result travel together.
    // The outcome starts as ScriptUsedUp, so the final check fails unless the thread stores Ended.
    struct Job {
        Rig* rig;
        RunOutcome outcome;
    } job{&rig, {RunOutcome::ScriptUsedUp, 0, {}}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB over 20,000 rounds is about 13 bytes a round, so keeping even one call frame per
    // round would overflow the stack.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // A failed ASSERT leaves the test here, because pthread_join() needs a thread that was really
    // created.
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* data) -> void* {
                      auto* j = static_cast<Job*>(data);
                      j->outcome = runHeadless(*j->rig, runOptionsProgram);
                      return nullptr;
                  },
                  &job),
              0);
    // The thread writes into job, which lives on this function's stack, so the join must come
    // before the outcome is read and before the function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.outcome.kind, RunOutcome::Ended);
}

}  // namespace
}  // namespace kx::test
