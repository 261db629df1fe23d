// The lines of a UTF-8 text: codes, placeholder cells and kept bytes.
#include <gtest/gtest.h>

#include <string>

#include "console/utf8_lines.h"

namespace kx {
namespace {

// The placeholder cells of a line, as a picture: '#' for one, '.' for a shown character.
std::string placeholderPicture(const Utf8Line& line) {
    // An empty list gives "", while a list of three false flags would give "...". An expected ""
    // therefore demands that the list itself is empty, not just free of placeholders.
    std::string picture;
    for (bool placeholder : line.kept.placeholders) picture += placeholder ? '#' : '.';
    return picture;
}

TEST(Utf8Lines, DecodeToCodesAndKeepWhatTheyCannotSay) {
    const struct {
        const char* what;
        std::string bytes;
        Text codes;
        std::string placeholders;  // empty: none
        // True when the codes alone would not give the bytes back. This can be so without a
        // placeholder: "e" and a combining accent fold into \x82, which by itself would be written
        // as the single character U+00E9.
        bool kept;
    } cases[] = {
        {"ASCII with controls", "a\tb\x01\x7f", "a\tb\x01\x7f", "", false},
        {"letters of code page 437", "caf\xc3\xa9 \xc3\x9f\xc2\xa3\xc2\xbd", "caf\x82 \xe1\x9c\xab", "", false},
        {"box drawing and a real square", "\xe2\x95\x94\xe2\x96\xa0", "\xc9\xfe", "", false},
        {"no-break space", "\xc2\xa0", "\xff", "", false},
        {"letters code page 437 lacks", "\xc5\x82" "a\xe6\x97\xa5\xe6\x9c\xac", "\xfe" "a\xfe\xfe", "#.##", true},
        {"an emoji", "x\xf0\x9f\x98\x80", "x\xfe", ".#", true},
        {"a glyph of a control code", "\xe2\x98\xba\xe2\x8c\x82", "\xfe\xfe", "##", true},
        {"a combining accent folds into its letter", "cafe\xcc\x81", "caf\x82", "", true},
        {"capital A and a ring", "A\xcc\x8a", "\x8f", "", true},
        {"a combining accent with no such letter", "x\xcc\x81", "x\xfe", ".#", true},
        {"a second combining accent", "e\xcc\x81\xcc\x81", "\x82\xfe", ".#", true},
        {"invalid bytes, one cell each", "a\xff\xc0\xaf", "a\xfe\xfe\xfe", ".###", true},
        {"a sequence cut by the line's end", "a\xe6\x97", "a\xfe\xfe", ".##", true},
        {"typographic characters as their look-alikes", "it\xe2\x80\x99s \xe2\x80\x9cso\xe2\x80\x9d \xe2\x80\x94 \xe2\x80\xa6\xe2\x80\xa2",
         "it's \"so\" - .\xfa", "", true},
        {"empty", "", "", "", false},
    };
    for (const auto& c : cases) {
        const Utf8Line line = decodeUtf8Line(c.bytes);
        EXPECT_EQ(line.codes, c.codes) << c.what;
        EXPECT_EQ(placeholderPicture(line), c.placeholders) << c.what;
        EXPECT_EQ(!line.kept.empty(), c.kept) << c.what;
        // Every case must survive the round trip, invalid and cut sequences included, or saving an
        // untouched line would change the file.
        EXPECT_EQ(utf8LineBytes(line.codes, line.kept), c.bytes) << c.what << ": written back unchanged";
    }
}

// Codes below 0x80 stay single bytes, control codes too. That is why the decoder gives U+263A a
// placeholder: as code 1 it would be written back as the byte 0x01.
TEST(Utf8Lines, CodesEncodeAsTheirGlyphsAboveAscii) {
    EXPECT_EQ(encodeUtf8Line("na\x8bve"), "na\xc3\xafve");
    EXPECT_EQ(encodeUtf8Line(Text("\0\x01\x7f", 3)), Text("\0\x01\x7f", 3)) << "ASCII both ways";
    EXPECT_EQ(encodeUtf8Line("\xc9\xfe\xff"), "\xe2\x95\x94\xe2\x96\xa0\xc2\xa0");
}

// The cells are: 1 a placeholder, 2 the real square, 3 a blank, 4 to 7 the word, 8 a blank, 9 a
// placeholder. Both placeholders hold \xfe like the square, so only the flags tell them apart:
// "\xfe" is found at 2 and not at 1, and " \xfe" is not found at 8.
TEST(Utf8Lines, SearchSkipsPlaceholderCells) {
    const Utf8Line line = decodeUtf8Line("\xe6\x97\xa5\xe2\x96\xa0 caf\xc3\xa9 \xc5\x82");  // 日■ café ł
    const struct {
        Text term;
        int found;
    } cases[] = {
        {"caf\x82", 4}, {"\xfe", 2}, {"\xfe ", 2}, {"\xfe\xfe", 0}, {" \xfe", 0}, {"", 1}, {"cafe", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findShownText(line.codes, line.kept.placeholders, c.term), c.found) << c.term;
    // Positions count from 1 and 0 means not found, so an empty term matches at 1 only where the
    // line has a first cell.
    EXPECT_EQ(findShownText("", {}, ""), 0) << "an empty line matches nothing";
}

}  // namespace
}  // namespace kx
