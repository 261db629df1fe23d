// A Ctrl+Break that comes while the program is busy ends it at its next
// print, on the real terminal wiring.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/terminal/pty_program.h"

namespace kx {
namespace {

// Prints, reports 'r', stays busy until told to go on, then prints again and
// reports 'p'; a break acted on at that print ends it before the mark.
void busyBetweenPrints(Console& console, test::PtyProgram& self) {
    console.printText("before");
    self.report('r');
    self.awaitGo();
    console.printText("after");
    self.report('p');
    self.awaitGo();
}

struct BreakCase {
    const char* name;
    std::function<void(test::PtyProgram&)> requestBreak;
};

TEST(BreakInTime, ABreakWhileBusyEndsTheProgramAtItsNextPrint) {
    const BreakCase cases[] = {
        {"ctrl_backslash_typed", [](test::PtyProgram& p) {
             p.pty().type("x\x1c" "y");
             ASSERT_TRUE(p.inputArrived());
         }},
        {"sigint", [](test::PtyProgram& p) { ::kill(p.pid(), SIGINT); }},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::PtyProgram program(busyBetweenPrints);
        ASSERT_EQ(program.nextMark(), 'r');
        c.requestBreak(program);
        program.go();
        if (program.nextMark() == 'p') {
            ADD_FAILURE() << "the print after the break ran";
            program.go();
        }
        int status = program.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ends as by endProgram: " << status;
    }
}

// Acted on, the break discards the keys typed before it, read or not.
TEST(BreakInTime, TheBreakDiscardsTheWholeTypeAhead) {
    test::PtyProgram program([](Console& console, test::PtyProgram& self) {
        self.report('r');
        self.awaitGo();
        console.printText("x");  // acts on the break
    });
    ASSERT_EQ(program.nextMark(), 'r');
    program.pty().type("abc\x1c");
    ASSERT_TRUE(program.inputArrived());
    program.go();
    program.wait();
    pollfd left{program.pty().slave, POLLIN, 0};
    EXPECT_EQ(::poll(&left, 1, 0), 0) << "keys were left on the terminal";
}

}  // namespace
}  // namespace kx
