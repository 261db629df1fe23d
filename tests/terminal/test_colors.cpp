/*
 * Checks the escape sequences that appendSgr writes for the 16 PC colours in its three colour
 * forms, and the choice of form from two environment values. Most cases go through sgrFromReset,
 * which starts from a default SgrState and so shows what one change costs. For the 256-colour form
 * the expected entry is not listed but searched for by a separate nearest-colour computation,
 * against which the renderer's choice is compared.
 */
#include "terminal/colors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kx {
namespace {

// In the wanted state -1 stands for the terminal's default colour, which needs no code after a
// reset. appendSgr must also bring `sent` up to the wanted state, since later calls send only
// differences from it.
std::string sgrFromReset(SgrState wanted, ColorForm form = ColorForm::Ansi16) {
    SgrState sent;
    std::string out;
    appendSgr(out, sent, wanted, form);
    EXPECT_EQ(sent, wanted);
    return out;
}

TEST(TerminalColors, PcColoursAsAnsiSgr) {
    // PC colour number: its text SGR and, for 0..7, its background SGR.
    const char* text[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                            "90", "94", "92", "96", "91", "95", "93", "97"};
    // PC and ANSI numbering swap red and blue: PC 1 is blue, ANSI 34, and PC 4 is red, ANSI 31.
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        // The second digit of the text code is the ANSI colour, so PC 1 ("34") gives background 44
        // and PC 9 ("94") gives 104.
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
        EXPECT_EQ(sgrFromReset({c.pc, -1, false}, ColorForm::Truecolor), std::string("\x1b[38;2;") + c.rgb + "m");
        EXPECT_EQ(sgrFromReset({-1, c.pc, false}, ColorForm::Truecolor), std::string("\x1b[48;2;") + c.rgb + "m");
    }
}

// The RGB value of an entry of the 256-colour palette's fixed part: the
// 6x6x6 cube (16..231), then 24 greys from 8 to 238.
std::uint32_t fixedEntryRgb(int index) {
    // Entry 248, for example, is grey 8 + 10 * 16 = 168 in all three channels.
    if (index >= 232) {
        const std::uint32_t grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return grey << 16 | grey << 8 | grey;
    }
    const std::uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    // Entry 130 is cube position 114, with red level 114 / 36 = 3, green 19 % 6 = 1 and blue 114 %
    // 6 = 0, which makes 175, 95, 0.
    return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

// The fixed entry nearest to `rgb` by squared RGB distance (the first of equals).
int nearestFixedEntry(std::uint32_t rgb) {
    const auto distance = [rgb](int index) {
        const std::uint32_t other = fixedEntryRgb(index);
        long sum = 0;
        for (int shift : {16, 8, 0}) {
            const long d = static_cast<long>(rgb >> shift & 0xFF) - static_cast<long>(other >> shift & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    // Starts at 16 to leave out the user-set entries; the strict comparison below keeps the lowest
    // index on a tie.
    int best = 16;
    for (int index = 17; index <= 255; ++index)
        if (distance(index) < distance(best)) best = index;
    return best;
}

// 0..15 are the terminal's own, user-set colours and never sent.
TEST(TerminalColors, Palette256UsesTheNearestFixedEntries) {
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        const std::string n = std::to_string(nearestFixedEntry(pcRgb(pc)));
        EXPECT_EQ(sgrFromReset({pc, -1, false}, ColorForm::Palette256), "\x1b[38;5;" + n + "m");
        EXPECT_EQ(sgrFromReset({-1, pc, false}, ColorForm::Palette256), "\x1b[48;5;" + n + "m");
    }
    const std::string brown = std::to_string(nearestFixedEntry(pcRgb(6)));
    const std::string grey = std::to_string(nearestFixedEntry(pcRgb(7)));
    // Text, background and blink share one sequence in that order; the last 5 is the blink code,
    // not a palette entry.
    EXPECT_EQ(sgrFromReset({6, 7, true}, ColorForm::Palette256), "\x1b[38;5;" + brown + ";48;5;" + grey + ";5m");
}

// The cases fix the precedence: a COLORTERM of exactly "truecolor" or "24bit" wins over any TERM
// here, other values are ignored, and otherwise TERM must end in "-256color". Null stands for an
// unset variable.
TEST(TerminalColors, FormChosenFromTermAndColorterm) {
    struct {
        const char* term;
        const char* colorTerm;
        ColorForm form;
    } cases[] = {
        {"xterm-256color", nullptr, ColorForm::Palette256},
        {"tmux-256color", "", ColorForm::Palette256},
        {"screen-256color", "yes", ColorForm::Palette256},
        {"xterm-256color", "truecolor", ColorForm::Truecolor},
        {"xterm-256color", "24bit", ColorForm::Truecolor},
        {"linux", "truecolor", ColorForm::Truecolor},
        {"linux", nullptr, ColorForm::Ansi16},
        {"xterm", nullptr, ColorForm::Ansi16},
        {"xterm-color", nullptr, ColorForm::Ansi16},
        {"xterm-256colour", nullptr, ColorForm::Ansi16},
        {"-256color-mono", nullptr, ColorForm::Ansi16},
        {nullptr, nullptr, ColorForm::Ansi16},
        {"dumb", "TRUECOLOR", ColorForm::Ansi16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term ? c.term : "(unset)") + " / " + (c.colorTerm ? c.colorTerm : "(unset)"));
        EXPECT_EQ(colorFormFor(c.term, c.colorTerm), c.form);
    }
}

}  // namespace
}  // namespace kx
