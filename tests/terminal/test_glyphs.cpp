/*
 * Checks the mapping between PC character codes and what a terminal shows for them, in both
 * directions: from a code to a UTF-8 string or an ASCII fallback, and from a typed code point back
 * to its code. A sample table pins single glyphs, a sweep checks what must hold for the table as a
 * whole, and the way back is sampled with both hits and refusals.
 */
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kx {
namespace {

TEST(TerminalGlyphs, CodesShowAsTheirCodePage437Glyphs) {
    struct {
        int code;
        const char* utf8;
        char ascii;
    } cases[] = {
        {0, " ", ' '},    {1, "☺", 'o'},   {7, "•", '*'},   {9, "○", 'o'},   {10, "◙", '#'},  {13, "♪", 'd'},
        {24, "↑", '^'},   {25, "↓", 'v'},  {26, "→", '>'},  {27, "←", '<'},  {31, "▼", 'v'},  {65, "A", 'A'},
        {127, "⌂", '^'},  {128, "Ç", 'C'}, {130, "é", 'e'}, {156, "£", 'L'}, {176, "░", '#'}, {179, "│", '|'},
        {185, "╣", '+'},  {186, "║", '|'}, {187, "╗", '+'}, {188, "╝", '+'}, {196, "─", '-'}, {200, "╚", '+'},
        {201, "╔", '+'},  {204, "╠", '+'}, {205, "═", '-'}, {219, "█", '#'}, {224, "α", 'a'}, {225, "ß", 'B'},
        {227, "π", 'p'},  {248, "°", 'o'}, {254, "■", '#'}, {255, "\u00a0", ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto code = static_cast<std::uint8_t>(c.code);
        EXPECT_EQ(glyphBytes(code, true), c.utf8);
        // The fallback must be exactly one byte, so that a code still fills one column.
        EXPECT_EQ(glyphBytes(code, false), std::string(1, c.ascii));
    }
}

TEST(TerminalGlyphs, TableIsOneToOneAndAsciiIsPrintable) {
    std::set<std::string> seen;
    // Code 0 is left out because it shows as a plain space and would clash with code 32; 255 can
    // stay, as its no-break space is a different string.
    for (int code = 1; code < 256; ++code) {
        auto c = static_cast<std::uint8_t>(code);
        EXPECT_TRUE(seen.insert(std::string(glyphBytes(c, true))).second) << "code " << code << " shares its glyph";
        char ascii = glyphBytes(c, false).front();
        EXPECT_TRUE(ascii >= 32 && ascii < 127) << "code " << code;
    }
}

TEST(TerminalGlyphs, TypedCharactersBackToTheirCodes) {
    EXPECT_EQ(codeOfCodePoint(U'é'), 130);
    EXPECT_EQ(codeOfCodePoint(U'╔'), 201);
    EXPECT_EQ(codeOfCodePoint(U'\u00a0'), 255);
    EXPECT_EQ(codeOfCodePoint(U'€'), std::nullopt);
    EXPECT_EQ(codeOfCodePoint(U'☺'), std::nullopt) << "would be Ctrl+A";
    EXPECT_EQ(codeOfCodePoint(U'A'), std::nullopt) << "ASCII arrives as bytes";
}

}  // namespace
}  // namespace kx
