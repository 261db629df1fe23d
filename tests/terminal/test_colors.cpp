#include "terminal/colors.h"

#include <gtest/gtest.h>

#include <string>

namespace kx {
namespace {

std::string sgrFromReset(SgrState wanted, bool truecolor = false) {
    SgrState sent;
    std::string out;
    appendSgr(out, sent, wanted, truecolor);
    EXPECT_EQ(sent, wanted);
    return out;
}

TEST(TerminalColors, PcColoursAsAnsiSgr) {
    // PC colour number: its text SGR and, for 0..7, its background SGR.
    const char* text[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                            "90", "94", "92", "96", "91", "95", "93", "97"};
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        std::string background = std::to_string(pc < 8 ? 40 + (text[pc][1] - '0') : 100 + (text[pc][1] - '0'));
        EXPECT_EQ(sgrFromReset({pc, -1, false}), std::string("\x1b[") + text[pc] + "m");
        EXPECT_EQ(sgrFromReset({-1, pc, false}), "\x1b[" + background + "m");
    }
}

TEST(TerminalColors, TruecolorUsesThePcPalette) {
    struct {
        int pc;
        const char* rgb;
    } cases[] = {{0, "0;0;0"},       {1, "0;0;170"},     {6, "170;85;0"},     {7, "170;170;170"},
                 {8, "85;85;85"},    {9, "85;85;255"},   {14, "255;255;85"},  {15, "255;255;255"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(sgrFromReset({c.pc, -1, false}, true), std::string("\x1b[38;2;") + c.rgb + "m");
        EXPECT_EQ(sgrFromReset({-1, c.pc, false}, true), std::string("\x1b[48;2;") + c.rgb + "m");
    }
}

}  // namespace
}  // namespace kx
