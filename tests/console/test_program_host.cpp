// The program host: normal end, the error report, a lost terminal, and what
// becomes of open output files on each way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "console/number_text.h"
#include "console/program_host.h"
#include "tests/support/headless.h"

namespace kx {
namespace {

using test::rowText;
using test::RunOutcome;

// Directory iteration has no fixed order, so the names are sorted to make the lists comparable.
std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The report goes on the row below the cursor's, in colours 7 on 0 whatever the program had set.
// Text already on the screen keeps its colours and the border stays at 2.
TEST(ErrorReport, TextAndColours) {
    test::Rig rig;
    int line = 0;
    int flushesBefore = 0;
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        console.setColor(30, 1, 2);
        console.locate(10, 30);
        console.printText("abc");
        // Without this flush no frame would have been drawn, and the report would go out through
        // the display's showLine, as the next test shows.
        console.flush();  // a frame was drawn
        flushesBefore = rig.display.flushes;
        line = __LINE__ + 1;
        console.errorStop(53);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    EXPECT_EQ(outcome.exitStatus, 1);
    const Screen& screen = rig.console.screen();
    const Text report = "Error 53  at pgm-ctr: " + std::to_string(line) + " ";
    EXPECT_EQ(rowText(screen, 11), report + Text(80 - report.size(), ' '));
    // Each cell gives two hex digits, foreground first, hence twice the report's length.
    EXPECT_EQ(test::rowColors(screen, 11).substr(0, 2 * report.size()), test::repeat("70", static_cast<int>(report.size())));
    EXPECT_EQ(test::cellColor(screen, 10, 30), "e1");
    EXPECT_EQ(screen.borderColor(), 2);
    EXPECT_GT(rig.display.flushes, flushesBefore);
}

// Before any frame the terminal still shows what it showed (the shell's
// lines): nothing is painted, the report is a line of its own at its cursor.
TEST(ErrorReport, BeforeTheFirstFrameItIsALineAtTheTerminalsCursor) {
    test::Rig rig;
    int line = 0;
    // None of these setup calls flushes, so the screen held in memory has been changed but never
    // shown when the error comes.
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        console.initConsole();
        console.setColor(14, 1, 1);
        console.clearScreen();
        line = __LINE__ + 1;
        console.errorStop(53);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    EXPECT_EQ(rig.display.flushes, 0) << "the screen was painted";
    EXPECT_EQ(rig.display.lines, std::vector<Text>{"Error 53  at pgm-ctr: " + std::to_string(line) + " "});
}

// From row 25 the new line scrolls rows 1 to 24, so y moves from row 24 to 23, the report takes
// row 24 and x stays on row 25. After 80 w's the wrap is still pending; it and the report's own
// new line scroll once each, so the w's move from row 24 to 22 and row 23 is left blank.
TEST(ErrorReport, MakesItsNewLineByThePrintRules) {
    const struct {
        const char* name;
        std::function<void(Console&)> setup;
        int reportRow;
        Text rowAbove;
        Text row25;
    } cases[] = {
        {"mid screen", [](Console& c) { c.locate(7, 5); c.printText("x"); }, 8, Text(4, ' ') + "x" + Text(75, ' '),
         Text(80, ' ')},
        {"on row 25", [](Console& c) { c.locate(24, 1); c.printText("y"); c.locate(25, 1); c.printText("x"); },
         24, "y" + Text(79, ' '), "x" + Text(79, ' ')},
        {"after a held-back wrap", [](Console& c) { c.locate(24, 1); c.printText(Text(80, 'w')); }, 24,
         Text(80, ' '), Text(80, ' ')},
    };
    for (const auto& c : cases) {
        test::Rig rig;
        test::runHeadless(rig, [&](Console& console) {
            c.setup(console);
            console.errorStop(5);
        });
        const Screen& screen = rig.console.screen();
        EXPECT_EQ(rowText(screen, c.reportRow).substr(0, 20), "Error 5  at pgm-ctr:") << c.name;
        EXPECT_EQ(rowText(screen, c.reportRow - 1), c.rowAbove) << c.name;
        EXPECT_EQ(rowText(screen, 25), c.row25) << c.name;
    }
}

// A thrown RunError is reported just as errorStop is, with its second field as the location. The
// new line from row 25 puts the report on row 24.
TEST(ErrorReport, ALongLocationIsPrintedWithoutTheFitRule) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        console.locate(25, 1);
        throw RunError{7, 123456789};
    });
    EXPECT_EQ(rowText(rig.console.screen(), 24).substr(0, 31), "Error 7  at pgm-ctr: 123456789 ");
}

// The third field of RunError is a note for the screen, printed on the row below the report.
TEST(ErrorReport, ANoteFollowsOnTheNextLine) {
    test::Rig rig;
    test::runHeadless(rig, [](Console& console) {
        console.locate(10, 1);
        throw RunError{61, 42, "The file on disk may be incomplete."};
    });
    EXPECT_EQ(rowText(rig.console.screen(), 11).substr(0, 22), "Error 61  at pgm-ctr: ");
    EXPECT_EQ(rowText(rig.console.screen(), 12).substr(0, 36), "The file on disk may be incomplete. ");
}

// Output replaces a file only on a normal end. Until then the old data.txt stays as it was, and
// after the error neither fresh.txt nor any leftover working file may be in the directory.
TEST(ErrorStop, LeavesNoPartialOutputFile) {
    test::TempDir dir;
    test::writeFile("data.txt", "old\r\n");
    test::Rig rig;
    const auto outcome = test::runHeadless(rig, [](Console& console) {
        console.openOutput("data.txt", 1);
        console.writeText(1, "new");
        console.writeLineEnd(1);
        console.openOutput("fresh.txt", 5);
        console.writeText(5, "partial");
        console.errorStop(61);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::ErrorStop);
    EXPECT_EQ(test::readFile("data.txt"), "old\r\n");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"data.txt"});
}

// The count is taken right before endProgram, so the increase can only come from its final flush,
// which has to show "bye".
TEST(EndProgram, CommitsFilesAndFlushesWithStatus0) {
    test::TempDir dir;
    test::Rig rig;
    int flushesBefore = 0;
    const auto outcome = test::runHeadless(rig, [&](Console& console) {
        console.openOutput("out.txt", 1);
        console.writeText(1, "done");
        console.writeLineEnd(1);
        console.printText("bye");
        flushesBefore = rig.display.flushes;
        console.endProgram();
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Ended);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(test::readFile("out.txt"), "done\r\n");
    EXPECT_GT(rig.display.flushes, flushesBefore);
    EXPECT_EQ(rowText(rig.console.screen(), 1).substr(0, 4), "bye ");
}

// A display whose every flush fails.
class FailingDisplay : public Display {
public:
    // Counts before throwing, so failed attempts are counted as well.
    void flush(const Screen&) override {
        ++flushes;
        throw RunError{71, 1};
    }
    void invalidate() override {}
    void beep() override {}
    void showLine(const Text&) override {}
    int flushes = 0;
};

// endProgram's final flush throws error 71, and the flush that should show the report for it
// throws again. The host then gives up with status 1; one more attempt would make the count 3. The
// report is still written to the screen in memory, which is where row 2 is read from.
TEST(HostProgram, AFailureWhileReportingDoesNotLoop) {
    test::ScriptedKeys keys;
    FailingDisplay display;
    test::FakeProcesses processes;
    FileTable files;
    Console console{keys, display, processes, files};
    const int status = hostProgram(console, [](Console& c) { c.endProgram(); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(display.flushes, 2);  // the final flush, then the report's
    EXPECT_EQ(rowText(console.screen(), 2).substr(0, 21), "Error 71  at pgm-ctr:");
}

// Returning without a call to endProgram gives the same status 0 and still shows the screen.
TEST(HostProgram, AProgramThatReturnsEndsNormally) {
    test::Rig rig;
    const int status = hostProgram(rig.console, [](Console& c) { c.printText("x"); });
    EXPECT_EQ(status, 0);
    EXPECT_GT(rig.display.flushes, 0);
}

// Whatever a program throws ends in an error report and its plain words, never an abort.
TEST(HostProgram, EveryFailureEndsInAnErrorReport) {
    // RunError's fourth field holds plain words for the caller; when it is empty they are made
    // from the code, as for error 5. Exceptions of other types carry no location, so 0 is printed:
    // bad_alloc becomes error 7, and the rest become error 51 with their what() text after
    // "internal error: ".
    const struct {
        const char* name;
        std::function<void()> fail;
        Text report;
        Text words;
    } cases[] = {
        {"a run error", [] { throw RunError{53, 12, {}, "notes.txt: file not found"}; }, "Error 53  at pgm-ctr: 12 ",
         "notes.txt: file not found"},
        {"one without words", [] { throw RunError{5, 3}; }, "Error 5  at pgm-ctr: 3 ", "error 5: value out of range"},
        {"memory running short", [] { throw std::bad_alloc(); }, "Error 7  at pgm-ctr: 0 ", "error 7: not enough memory"},
        {"any other exception", [] { throw std::runtime_error("filesystem error: no such folder"); },
         "Error 51  at pgm-ctr: 0 ", "internal error: filesystem error: no such folder"},
    };
    for (const auto& c : cases) {
        test::Rig rig;
        Text words;
        // The words come back through the last argument, apart from the report on the screen. The
        // program stands on row 5 when it fails, which puts the report on row 6.
        const int status = hostProgram(rig.console, [&](Console& console) {
            console.locate(5, 1);
            c.fail();
        }, &words);
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(rowText(rig.console.screen(), 6).substr(0, c.report.size()), c.report) << c.name;
        EXPECT_EQ(words, c.words) << c.name;
    }
}

// Keys that report a hang-up at the first wait.
class HangingUpKeys : public test::ScriptedKeys {
public:
    // Throws whatever the wait time, so the first poll for a key already loses the terminal.
    std::optional<Text> poll(int) override { throw TerminalLost{SIGHUP}; }
};

// The file is open and half written when inputText polls for a key and the hang-up is thrown.
// Unlike break, this abandons the file, so the directory stays empty. With SIGHUP being 1, the
// status is 129, the shell's convention for a program ended by a signal.
TEST(HostProgram, ALostTerminalAbandonsFilesAndGives128PlusTheSignal) {
    test::TempDir dir;
    HangingUpKeys keys;
    test::HeadlessDisplay display;
    test::FakeProcesses processes;
    FileTable files;
    // The console is built on the four objects above, so they are declared first and outlive it.
    Console console{keys, display, processes, files};
    const int status = hostProgram(console, [](Console& c) {
        c.openOutput("half.txt", 1);
        c.writeText(1, "half");
        c.inputText("", false);
    });
    EXPECT_EQ(status, 128 + SIGHUP);
    EXPECT_TRUE(filesIn(dir.path()).empty());
    EXPECT_EQ(rowText(console.screen(), 1), Text(80, ' ')) << "no error report";
    EXPECT_GT(display.flushes, 0);
}

}  // namespace
}  // namespace kx
