// Line entry: editing keys, echo on the screen, and the text and number items
// taken from the typed line.
#include <gtest/gtest.h>

#include "console/number_text.h"
#include "tests/support/headless.h"

namespace kx {
namespace {

using test::rowText;
using test::RunOutcome;

// Types prepared keys into a Console and checks the item returned, the screen and cursor, and how
// the run ended. A test first queues its keys in a Rig, then runHeadless runs a lambda as the
// program, and the Rig is inspected afterwards. Ordinary text is queued through keysOf, which
// makes one key of each character; named keys such as key::left go in whole. The parameterised
// suites cover the values of text, stored and number items, the tests after them the echo, the
// length limit and Break.
std::vector<Text> keysOf(const Text& typed) {
    std::vector<Text> keys;
    for (char c : typed) keys.emplace_back(1, c);
    return keys;
}

// Takes a by value, so a case's own keys stay unchanged when Enter is added. Both sides must be
// vectors, which is why a single named key is wrapped in one.
std::vector<Text> operator+(std::vector<Text> a, const std::vector<Text>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct TextCase {
    const char* name;
    std::vector<Text> keys;  // Enter is added
    Text expected;
};

class TextItem : public testing::TestWithParam<TextCase> {};

TEST_P(TextItem, FromTheTypedLine) {
    test::Rig rig;
    for (const auto& key : GetParam().keys + keysOf("\r")) rig.keys.add(key);
    // A value no case expects, so an input that never came back is not mistaken for an empty item.
    Text result = "unset";
    const auto outcome = test::runHeadless(rig, [&](Console& c) { result = c.inputText("", false); });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(result, GetParam().expected);
}

// Typed items are more lenient than file items: after a closing quote the rest is dropped, so
// "a"b,c gives a, and an unclosed quote still gives its text. The literal is split after \x1b
// because d and e are hex digits and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextItem,
    testing::Values(TextCase{"Plain", keysOf("Smith"), "Smith"}, TextCase{"Nothing", {}, ""},
                    TextCase{"UpToTheComma", keysOf("Smith,John"), "Smith"},
                    TextCase{"QuotedKeepsTheComma", keysOf("\"Smith, John\""), "Smith, John"},
                    TextCase{"QuotedRestDropped", keysOf("\"a\"b,c"), "a"},
                    TextCase{"UnclosedQuote", keysOf("  \"a,b"), "a,b"},
                    TextCase{"LeadingBlanksTabsAndLineFeedsSkipped", keysOf(" \t\n word"), "word"},
                    TextCase{"TrailingBlanksKept", keysOf("a  ,b"), "a  "},
                    TextCase{"BlanksOnly", keysOf("   "), ""},
                    TextCase{"BackspaceRemovesTheLast", keysOf("abx\b"), "ab"},
                    TextCase{"LeftRemovesTheLast", keysOf("abx") + std::vector<Text>{key::left}, "ab"},
                    TextCase{"BackspaceOnNothingIgnored", keysOf("\b\bok"), "ok"},
                    TextCase{"EscRemovesAllAndGoesOn", keysOf("abc\x1b" "de"), "de"},
                    TextCase{"ExtendedKeyAddsNul", keysOf("a") + std::vector<Text>{key::down} + keysOf("b"),
                             Text("a\0b", 3)},
                    TextCase{"ControlCharactersStored", keysOf("a\tb\x01"), "a\tb\x01"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A text that goes into a file is the whole typed line, without the Ctrl+Z
// and line feeds a file line cannot hold.
class StoredLine : public testing::TestWithParam<TextCase> {};

TEST_P(StoredLine, IsTheWholeTypedLine) {
    test::Rig rig;
    for (const auto& key : GetParam().keys + keysOf("\r")) rig.keys.add(key);
    Text result = "unset";
    test::runHeadless(rig, [&](Console& c) { result = c.inputStoredText("", false); });
    EXPECT_EQ(result, GetParam().expected);
}

// Nothing is split or trimmed here: commas, quotes and blanks stay. Editing still comes first, so
// in the last case Escape clears xy and Backspace removes b, which leaves ac.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLine,
    testing::Values(TextCase{"CommasQuotesAndLeadingBlanksKept", keysOf("  \"a, b\" c,"), "  \"a, b\" c,"},
                    TextCase{"BlanksOnlyKept", keysOf("   "), "   "},
                    TextCase{"CtrlZAndLineFeedsDropped", keysOf("\x1a" "a\nb\n"), "ab"},
                    TextCase{"OtherControlsKept", keysOf("a\tb\x01"), "a\tb\x01"},
                    TextCase{"EditingKeysStillEdit", keysOf("xy\x1b" "ab\bc"), "ac"}),
    [](const auto& testInfo) { return testInfo.param.name; });

struct NumberCase {
    const char* typed;
    int expected;
};

class NumberItem : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberItem, FromTheTypedLine) {
    test::Rig rig;
    for (const auto& key : keysOf(Text(GetParam().typed) + "\r")) rig.keys.add(key);
    // Outside the expected values, so a missing result differs from the 0 that "abc" and an empty
    // line give.
    int result = -999;
    const auto outcome = test::runHeadless(rig, [&](Console& c) { result = c.inputNumber("", false); });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(result, GetParam().expected);
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Reading stops at
// the first character that cannot belong to the number, so 12abc gives 12. In the last case
// Backspace removes the 2 before the 3 is typed, which gives 13.
INSTANTIATE_TEST_SUITE_P(Cases, NumberItem,
                         testing::Values(NumberCase{"12", 12}, NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                                         NumberCase{"", 0}, NumberCase{"2.5", 2}, NumberCase{"3.5", 4},
                                         NumberCase{"-2.5", -2}, NumberCase{" \t 7", 7}, NumberCase{"1,2", 1},
                                         NumberCase{"&H7FFF", 32767}, NumberCase{"-32768", -32768},
                                         NumberCase{"1.5e2", 150}, NumberCase{"12\b3", 13}));

TEST(NumberItem, OutOfRangeIsError6AtTheCall) {
    // The first two lie one past either end of the 16-bit range. &HFFFF is an error too and does
    // not wrap round to -1.
    for (const char* typed : {"32768", "-32769", "1e9", "&HFFFF"}) {
        test::Rig rig;
        for (const auto& key : keysOf(Text(typed) + "\r")) rig.keys.add(key);
        int line = 0;
        const auto outcome = test::runHeadless(rig, [&](Console& c) {
            // Holds the line number of the inputNumber call, which must stay on the very next
            // line; anything put between the two, even a comment, makes the expected report wrong.
            line = __LINE__ + 1;
            c.inputNumber("", false);
        });
        EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop) << typed;
        const Text report = "Error 6  at pgm-ctr:" + printedNumber(line);
        // Compares just the start of the row, as long as the report, because the rest of the 80
        // columns follows it.
        EXPECT_EQ(rowText(rig.console.screen(), 3).substr(0, report.size()), report) << typed;
    }
}

TEST(LineEntryScreen, PromptQuestionMarkAndEcho) {
    test::Rig rig;
    for (const auto& key : keysOf("Jo\tx\r")) rig.keys.add(key);
    test::runHeadless(rig, [](Console& c) {
        c.setColor(14, 1, 0);
        c.locate(3, 1);
        c.inputText("Name", true);
    });
    const Screen& screen = rig.console.screen();
    // The prompt and "? " fill columns 1 to 6 and "Jo" 7 and 8. The tab typed at column 9 moves on
    // to column 17, where x lands.
    EXPECT_EQ(rowText(screen, 3).substr(0, 20), "Name? Jo        x   ");
    // Text colour 14 and back colour 1 as two hex digits. The prompt and the typed x are both
    // checked, since the echo must use the same colours.
    EXPECT_EQ(test::cellColor(screen, 3, 1), "E1");
    EXPECT_EQ(test::cellColor(screen, 3, 17), "E1");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(LineEntryScreen, ThePromptHasNoFitRule) {
    test::Rig rig;
    rig.keys.add("\r");
    test::runHeadless(rig, [](Console& c) {
        // Columns 75 to 80 hold six characters, so "Enter " fills the row and the prompt goes on
        // in row 6 instead of moving there whole.
        c.locate(5, 75);
        c.inputText("Enter a name", false);
    });
    const Screen& screen = rig.console.screen();
    EXPECT_EQ(rowText(screen, 5).substr(74), "Enter ");
    EXPECT_EQ(rowText(screen, 6).substr(0, 7), "a name ");
}

TEST(LineEntryScreen, ErasingStepsBackOverTheWrap) {
    test::Rig rig;
    for (const auto& key : keysOf("ab\b")) rig.keys.add(key);
    rig.keys.add(key::left);
    test::runHeadless(rig, [](Console& c) {
        c.locate(5, 1);
        // The prompt leaves one free column: a lands in column 80 and b in row 6. Backspace erases
        // b, then Left has to go back up a row to erase a.
        c.inputText(Text(79, '>'), false);
    });
    const Screen& screen = rig.console.screen();
    EXPECT_EQ(rowText(screen, 5), Text(79, '>') + " ");
    EXPECT_EQ(rowText(screen, 6), Text(80, ' '));
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 80);
}

TEST(LineEntryScreen, EscErasesEveryTypedCharacter) {
    test::Rig rig;
    for (const auto& key : keysOf("abc\x1b")) rig.keys.add(key);
    test::runHeadless(rig, [](Console& c) {
        c.locate(2, 10);
        c.inputText("?", false);
    });
    const Screen& screen = rig.console.screen();
    // No Enter is queued, so the cursor still stands where typing would go on: column 11, right
    // after the prompt in column 10.
    EXPECT_EQ(rowText(screen, 2).substr(9, 5), "?    ");
    EXPECT_EQ(screen.cursorColumn(), 11);
}

TEST(LineEntryScreen, EnterOnRow25ScrollsRows1To24) {
    test::Rig rig;
    for (const auto& key : keysOf("xy\r")) rig.keys.add(key);
    test::runHeadless(rig, [](Console& c) {
        c.locate(1, 1);
        c.printText("top");
        c.locate(25, 1);
        c.inputText("> ", false);
    });
    const Screen& screen = rig.console.screen();
    // "top" has scrolled off row 1, while row 25 keeps the typed line and the cursor goes to row
    // 24.
    EXPECT_EQ(rowText(screen, 1), Text(80, ' '));
    EXPECT_EQ(rowText(screen, 25).substr(0, 5), "> xy ");
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(LineEntryScreen, TypedBellBeeps) {
    test::Rig rig;
    for (const auto& key : keysOf("\a\r")) rig.keys.add(key);
    Text result;
    test::runHeadless(rig, [&](Console& c) { result = c.inputText("", false); });
    // The bell is kept in the item as well as sounded.
    EXPECT_EQ(result, "\a");
    EXPECT_EQ(rig.display.beeps, 1);
}

TEST(LineEntry, HoldsAtMost255CharactersSilently) {
    test::Rig rig;
    for (const auto& key : keysOf(Text(300, 'x') + "\by\r")) rig.keys.add(key);
    Text result;
    test::runHeadless(rig, [&](Console& c) { result = c.inputText("", false); });
    // Of 300 characters 255 are held, Backspace removes the last of these and y takes its place.
    // If the 45 dropped ones had been kept, Backspace would have removed one of them and y would
    // have been refused.
    EXPECT_EQ(result, Text(254, 'x') + "y");
    EXPECT_EQ(rig.display.beeps, 0);
}

TEST(LineEntry, BreakWhileWaitingEndsAtOnceAndDropsTheKeys) {
    test::Rig rig;
    for (const auto& key : keysOf("ab") + std::vector<Text>{test::BREAK} + keysOf("c\r")) rig.keys.add(key);
    bool returned = false;
    const auto outcome = test::runHeadless(rig, [&](Console& c) {
        c.inputText("", false);
        // Not reached: Break ends the program inside inputText, which the flag proves.
        returned = true;
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_FALSE(returned);
    // The c and the Enter after Break are gone from the queue, and the screen check below shows
    // that c was not echoed either.
    EXPECT_EQ(rig.keys.remaining(), 0u);
    EXPECT_EQ(rowText(rig.console.screen(), 1).substr(0, 3), "ab ");
}

TEST(LineEntry, BreakAsTheLastKeyStillEnds) {
    test::Rig rig;
    rig.keys.add("a");
    // Nothing is queued behind Break here, so it must take effect without a further key to follow
    // it.
    rig.keys.add(test::BREAK);
    const auto outcome = test::runHeadless(rig, [](Console& c) { c.inputText("", false); });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
}

TEST(LineEntry, BreakClosesOpenFiles) {
    // Declared before the Rig and so destroyed after it.
    test::TempDir dir;
    test::Rig rig;
    rig.keys.add(test::BREAK);
    const auto outcome = test::runHeadless(rig, [](Console& c) {
        c.openOutput("notes.txt", 1);
        c.writeText(1, "kept");
        c.writeLineEnd(1);
        c.inputText("", false);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    // The program never closes file 1 itself, so the whole line being there shows that ending by
    // Break wrote it out.
    EXPECT_EQ(test::readFile("notes.txt"), "kept\r\n");
}

}  // namespace
}  // namespace kx
