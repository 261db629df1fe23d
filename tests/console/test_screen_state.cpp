// The screen a program hands to the module it transfers to.
#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace kx {
namespace {

// Checks that a whole screen survives being written as state text and read back, and that a
// transfer hands it on intact. drawnScreen gives the parts of the state telling values, and
// expectSameState compares two screens part by part. The transfer test runs one program, passes
// the text it handed over to a second rig, and adopts it before initConsole runs. Texts that are
// damaged must be refused, and a rig without a handed screen starts in the default colours.
Screen drawnScreen() {
    Screen screen;
    screen.setAttribute(ColorAttribute{14, 1, false}, 3);
    screen.clear();
    screen.locate(4, 22);
    screen.print("KOVEX");
    screen.setAttribute(ColorAttribute{4, 7, true}, 3);
    screen.locate(25, 1);
    screen.print(Text(80, static_cast<char>(205)));  // leaves the wrap held back
    screen.setAttribute(ColorAttribute{15, 0, false}, 9);
    return screen;
}

void expectSameState(const Screen& a, const Screen& b) {
    EXPECT_EQ(test::screenText(a), test::screenText(b));
    for (int row = 1; row <= SCREEN_ROWS; ++row) EXPECT_EQ(test::rowColors(a, row), test::rowColors(b, row)) << row;
    EXPECT_EQ(a.currentAttribute(), b.currentAttribute());
    EXPECT_EQ(a.borderColor(), b.borderColor());
    EXPECT_EQ(a.cursorRow(), b.cursorRow());
    EXPECT_EQ(a.cursorColumn(), b.cursorColumn());
    EXPECT_EQ(a.wrapPending(), b.wrapPending());
}

TEST(ScreenState, RoundTripsEveryPartOfTheScreen) {
    const Screen drawn = drawnScreen();
    // Without a pending wrap in the drawn screen, the comparison could not show that the flag is
    // carried over.
    ASSERT_TRUE(drawn.wrapPending());
    const auto back = Screen::fromStateText(drawn.stateText());
    ASSERT_TRUE(back);
    expectSameState(*back, drawn);
}

TEST(ScreenState, RefusesAnythingElse) {
    const Text good = drawnScreen().stateText();
    Text badCursorRow = good, badBorder = good;
    // Row 26 is one past the last row, so a value out of range is refused even when the length is
    // right.
    badCursorRow[badCursorRow.size() - 3] = 26;
    badBorder[badBorder.size() - 4] = 16;
    for (const Text& bad : {Text(), Text("kx1:"), good.substr(0, good.size() - 2), "kx2" + good.substr(3),
                            good + "x", badCursorRow, badBorder})
        EXPECT_FALSE(Screen::fromStateText(bad)) << bad.substr(0, 16);
}

TEST(ScreenState, TransferHandsTheScreenToTheModuleWhichKeepsIt) {
    test::Rig program;
    test::runHeadless(program, [](Console& console) {
        console.setColor(14, 1, 3);
        console.clearScreen();
        console.locate(12, 5);
        console.printText("left behind");
        console.transferToModule("pthkx.tbc");
    });
    test::Rig module;
    ASSERT_TRUE(module.console.adoptHandedScreen(program.processes.handedScreen));
    // Must keep the adopted cells, cursor and colours.
    module.console.initConsole();
    expectSameState(module.console.screen(), program.console.screen());
    // Rules out that both screens merely agree on the default attribute.
    EXPECT_EQ(module.console.screen().currentAttribute(), (ColorAttribute{14, 1, false}));
}

TEST(ScreenState, AProgramStartedAfreshBeginsInLightGreyOnBlack) {
    test::Rig rig;
    EXPECT_FALSE(rig.console.adoptHandedScreen("not a screen"));
    rig.console.screen().setAttribute(ColorAttribute{14, 1, false}, 3);
    // With no screen adopted, the current attribute goes back to 7 on 0, while the border set
    // before stays.
    rig.console.initConsole();
    EXPECT_EQ(rig.console.screen().currentAttribute(), (ColorAttribute{7, 0, false}));
    EXPECT_EQ(rig.console.screen().borderColor(), 3);
}

}  // namespace
}  // namespace kx
