#include "tests/options/options_fixture.h"

namespace kx::test {
namespace {

using Pairs = std::array<std::pair<std::string, std::string>, 6>;

const Pairs FIXTURE_PAIRS{{{"Words", "C:\\WORDS"},
                           {"Notes", "D:\\NOTES"},
                           {"Mail", "E:\\MAIL"},
                           {"Code", "F:\\CODE"},
                           {"Lists", "G:\\LISTS"},
                           {"Old", "H:\\OLD"}}};

void putPair(Picture& p, int n, const std::string& prompt, const std::string& path) {
    p.put(5 + 2 * n, 10, "<" + std::to_string(n) + "> " + prompt + ": " + path, "F1");
}

// The list over a given screen: prompt line, the six pairs, the ESC line.
void putList(Picture& p, const Pairs& pairs) {
    p.put(4, 10, " Press choice number ", "03");
    for (int n = 1; n <= 6; ++n) {
        const auto& [prompt, path] = pairs[static_cast<std::size_t>(n - 1)];
        putPair(p, n, prompt, path);
    }
    p.put(19, 10, "<ESC> Exit Set Paths", "F1");
}

Picture pathsMenu(const std::string& title, const Pairs& pairs) {
    Picture p = menuFrame(FIXTURE_ROLES);
    p.put(1, 19, title, "E4");
    putList(p, pairs);
    return p;
}

using PathsMenuTest = OptionsTest;

TEST_F(PathsMenuTest, ListsTheSixPairs) {
    EXPECT_EQ(run({"2"}).kind, RunOutcome::ScriptUsedUp);
    expectScreen(screen(), pathsMenu("SET PATHS MENU", FIXTURE_PAIRS));
    EXPECT_EQ(screen().cursorRow(), 20);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

TEST_F(PathsMenuTest, RefusedKeysBeepAndLeaveTheList) {
    const auto outcome =
        run({"2", "7", "0", "a", key::up, key::f1, key::enter, key::ctrl('P'), key::ctrl('Q'), key::ctrl('D')});
    EXPECT_EQ(outcome.kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(rig.display.beeps, 9);
    EXPECT_TRUE(rig.processes.children.empty());
    expectScreen(screen(), pathsMenu("SET PATHS MENU", FIXTURE_PAIRS));
    EXPECT_EQ(settingsBytes(), fixtureFile());
}

TEST_F(PathsMenuTest, EntryScreenAsksThePromptThenThePath) {
    run({"2", "3"});
    Picture promptStep = menuFrame(FIXTURE_ROLES);
    promptStep.put(1, 19, "PROMPTS MENU══", "E4");
    promptStep.put(4, 10, "Enter prompt 3 ", "03");
    expectScreen(screen(), promptStep);
    EXPECT_EQ(screen().cursorColumn(), 25);

    Rig pathStep;
    for (const auto& k : joined({{"2", "3"}, typed("Quotes")})) pathStep.keys.add(k);
    runHeadless(pathStep, runOptionsProgram);
    Picture expected = menuFrame(FIXTURE_ROLES);
    expected.put(1, 19, "PROMPTS MENU══", "E4");
    expected.put(4, 10, "Enter path 3  ", "03");
    expected.fill(4, 24, 20, "F1");
    expectScreen(pathStep.console.screen(), expected);
    EXPECT_EQ(pathStep.console.screen().cursorRow(), 4);
    EXPECT_EQ(pathStep.console.screen().cursorColumn(), 24);
}

// Only pair 3 changes; the list comes back under the entry title, over what
// the path entry left on row 4.
TEST_F(PathsMenuTest, RetypedPairShowsInTheListUnderTheEntryTitle) {
    EXPECT_EQ(run(joined({{"2", "3"}, typed("Quotes"), typed("C:\\QUOTES")})).kind, RunOutcome::ScriptUsedUp);
    Pairs pairs = FIXTURE_PAIRS;
    pairs[2] = {"Quotes", "C:\\QUOTES"};
    Picture expected = menuFrame(FIXTURE_ROLES);
    expected.put(1, 19, "PROMPTS MENU══", "E4");
    expected.put(4, 24, "C:\\QUOTES", "F1");
    putList(expected, pairs);
    expectScreen(screen(), expected);
    EXPECT_EQ(settingsBytes(), fixtureFile()) << "nothing is written before ESC";
}

TEST_F(PathsMenuTest, EscWritesTheFileEvenUnchanged) {
    EXPECT_EQ(run({"2", key::esc}).kind, RunOutcome::ScriptUsedUp);
    EXPECT_EQ(settingsBytes(), settingsFile({}));
    EXPECT_EQ(rowText(screen(), 1).substr(16, 16), "SET OPTIONS MENU");
}

struct PairEntryCase {
    const char* name;
    int pair;
    std::string prompt, path;            // as typed
    std::string promptLine, pathLine;    // as written to the file
};

class PairEntryTest : public OptionsTest, public ::testing::WithParamInterface<PairEntryCase> {};

TEST_P(PairEntryTest, StoresTheTypedTexts) {
    const PairEntryCase& c = GetParam();
    const Text pairKey(1, static_cast<char>('0' + c.pair));
    run(joined({{"2", pairKey}, typed(c.prompt), typed(c.path), {key::esc}}));
    SettingsLines expected;
    expected.texts[static_cast<std::size_t>(2 * (c.pair - 1))] = c.promptLine;
    expected.texts[static_cast<std::size_t>(2 * (c.pair - 1) + 1)] = c.pathLine;
    EXPECT_EQ(settingsBytes(), settingsFile(expected));
}

// Each text is the whole typed line, written quoted where the file needs it.
INSTANTIATE_TEST_SUITE_P(
    Texts, PairEntryTest,
    ::testing::Values(PairEntryCase{"EmptyGivesNone", 1, "", "", "None", "None"},
                      PairEntryCase{"CommaKeptQuoted", 2, "Smith, John", "a,b", "\"Smith, John\"", "\"a,b\""},
                      PairEntryCase{"LeadingAndTrailingBlanksKept", 5, "   Lead", "x  ", "\"   Lead\"", "x  "},
                      PairEntryCase{"QuoteInsideKeptPlain", 6, "say \"hi\"", "a\"b", "say \"hi\"", "a\"b"},
                      // A line feed or a Ctrl+Z in the file would shift the later texts or stop the next start.
                      PairEntryCase{"LineFeedAndCtrlZDropped", 3, "a\nb\x1a", "\x1a", "ab", "None"}),
    caseName<PairEntryCase>);

// A text the file cannot hold would read back cut: it beeps, says so under
// the entry, and the same entry asks again.
TEST_F(PathsMenuTest, ATextTheFileCannotHoldIsAskedAgain) {
    struct Case {
        const char* what;
        std::vector<Text> keys;  // from the paths menu to the end of pair 1
    };
    const std::vector<Case> cases = {
        {"a prompt that starts with a quote", joined({typed("\"Smith, John\""), typed("New"), typed("Path")})},
        {"a lone quote", joined({typed("\""), typed("New"), typed("Path")})},
        {"a quote after a Ctrl+Z", joined({typed("\x1a\"a\""), typed("New"), typed("Path")})},
        {"a path with a quote and a comma", joined({typed("New"), typed("a \"b\", c"), typed("Path")})},
        {"a path with a quote and a leading blank", joined({typed("New"), typed(" \"b"), typed("Path")})},
    };
    for (const Case& c : cases) {
        TempDir own;
        writeFile("Kx.Set", fixtureFile());
        Rig one;
        for (const auto& k : joined({{"2", "1"}, c.keys, {key::esc}})) one.keys.add(k);
        runHeadless(one, runOptionsProgram);
        EXPECT_EQ(one.display.beeps, 1) << c.what;
        SettingsLines expected;
        expected.texts[0] = "New";
        expected.texts[1] = "Path";
        EXPECT_EQ(settingsBytes(), settingsFile(expected)) << c.what;
    }
}

// A refused text leaves nothing on the screen, also where it ran past the box.
TEST_F(PathsMenuTest, TheRefusalShowsBelowTheEntryAndGoesWithTheNextText) {
    const std::string refusedText = "\"" + std::string(120, 'x') + ", done";
    run(joined({{"2", "1"}, typed(refusedText)}));
    Picture refused = menuFrame(FIXTURE_ROLES);
    refused.put(1, 19, "PROMPTS MENU══", "E4");
    refused.put(4, 10, "Enter prompt 1 ", "03");
    putCannotHold(refused);
    expectScreen(screen(), refused);
    EXPECT_EQ(screen().cursorRow(), 4);
    EXPECT_EQ(screen().cursorColumn(), 25);

    Rig next;
    for (const auto& k : joined({{"2", "1"}, typed(refusedText), typed("Quoted")})) next.keys.add(k);
    runHeadless(next, runOptionsProgram);
    Picture pathStep = menuFrame(FIXTURE_ROLES);
    pathStep.put(1, 19, "PROMPTS MENU══", "E4");
    pathStep.put(4, 10, "Enter path 1  ", "03");
    pathStep.fill(4, 24, 20, "F1");
    expectScreen(next.console.screen(), pathStep);
}

// Quoted texts are read back whole by the next run.
TEST_F(PathsMenuTest, QuotedTextsSurviveTheNextStart) {
    run(joined({{"2", "4"}, typed("Smith, John"), typed(" lead"), {key::esc}}));
    Rig next;
    next.keys.add("2");
    runHeadless(next, runOptionsProgram);
    EXPECT_EQ(rowText(next.console.screen(), 13).substr(9, 23), "<4> Smith, John:  lead ");
    EXPECT_EQ(rowText(next.console.screen(), 15).substr(9, 20), "<5> Lists: G:\\LISTS ");
}

// Texts are printed in full with the print rules, not cut at the box.
TEST_F(PathsMenuTest, LongTextsRunPastTheBoxAndWrap) {
    const std::string forty(40, 'w');
    const std::string seventy(70, 's');
    SettingsLines lines;
    lines.texts[0] = forty;
    lines.texts[2] = seventy;
    writeFile("Kx.Set", settingsFile(lines));
    run({"2"});
    // Pair 1 runs over the box wall; pair 2's prompt does not fit after its
    // label and starts the next row, its path ending exactly in column 80.
    Picture expected = menuFrame(FIXTURE_ROLES);
    expected.put(1, 19, "SET PATHS MENU", "E4");
    putList(expected, FIXTURE_PAIRS);
    putPair(expected, 1, forty, "C:\\WORDS");
    expected.put(9, 10, "<2> " + std::string(35, ' ') + "║", "F1");
    expected.fill(9, 50, 2, "00");
    expected.put(10, 1, seventy + ": D:\\NOTES", "F1");
    expectScreen(screen(), expected);
}

}  // namespace
}  // namespace kx::test
