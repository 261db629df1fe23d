// The strict UTF-8 decoder and its encoder.
#include <gtest/gtest.h>

#include <string>

#include "console/utf8.h"

namespace kx {
namespace {

// Feeds decodeUtf8 byte strings and checks the single step it returns from their start. A valid
// step gives the code point and the number of bytes used, and any bytes after it are ignored. A
// bad sequence gives U+FFFD with length 1, however many bytes looked right. The incomplete flag
// separates a sequence that more bytes could still finish from one that is already wrong.
TEST(Utf8, DecodesOneSequenceStrictly) {
    // The valid cases include the first and last code points of the sequence lengths and both
    // sides of the surrogate gap, D7FF and E000. For C3 A9 the payload bits are 3 and 0x29, so the
    // result is 3 * 64 + 41 = 233, or E9, and the x after it is not counted.
    const struct {
        std::string bytes;
        char32_t codePoint;
        int length;
        bool valid, incomplete;
    } cases[] = {
        {"A", U'A', 1, true, false},
        {std::string(1, '\0'), 0, 1, true, false},
        {"\x7f", 0x7F, 1, true, false},
        {"\xc3\xa9x", U'\u00E9', 2, true, false},
        {"\xc2\x80", 0x80, 2, true, false},
        {"\xdf\xbf", 0x7FF, 2, true, false},
        {"\xe0\xa0\x80", 0x800, 3, true, false},
        {"\xe6\x97\xa5", U'\u65E5', 3, true, false},
        {"\xed\x9f\xbf", 0xD7FF, 3, true, false},
        {"\xee\x80\x80", 0xE000, 3, true, false},
        {"\xef\xbf\xbf", 0xFFFF, 3, true, false},
        {"\xf0\x90\x80\x80", 0x10000, 4, true, false},
        {"\xf0\x9f\x98\x80", 0x1F600, 4, true, false},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4, true, false},
        // Overlong forms.
        {"\xc0\x80", 0xFFFD, 1, false, false},
        {"\xc1\xbf", 0xFFFD, 1, false, false},
        {"\xe0\x83\xa9", 0xFFFD, 1, false, false},
        {"\xe0\x9f\xbf", 0xFFFD, 1, false, false},
        {"\xf0\x8f\xbf\xbf", 0xFFFD, 1, false, false},
        // Surrogates and code points past U+10FFFF.
        {"\xed\xa0\x80", 0xFFFD, 1, false, false},
        {"\xed\xbf\xbf", 0xFFFD, 1, false, false},
        {"\xf4\x90\x80\x80", 0xFFFD, 1, false, false},
        {"\xf5\x80\x80\x80", 0xFFFD, 1, false, false},
        {"\xff", 0xFFFD, 1, false, false},
        // Stray and missing continuation bytes.
        {"\x80", 0xFFFD, 1, false, false},
        {"\xbf\x80", 0xFFFD, 1, false, false},
        {"\xc3" "A", 0xFFFD, 1, false, false},
        {"\xe6\x97" "A", 0xFFFD, 1, false, false},
        {"\xf0\x9f\x98\xc3", 0xFFFD, 1, false, false},
        // Cut by the end of the bytes while valid so far.
        {"\xc3", 0xFFFD, 1, false, true},
        {"\xe6\x97", 0xFFFD, 1, false, true},
        {"\xf0\x9f\x98", 0xFFFD, 1, false, true},
        // Cut, but already invalid: not incomplete.
        {"\xe0\x80", 0xFFFD, 1, false, false},
        {"\xed\xa0", 0xFFFD, 1, false, false},
    };
    for (const auto& c : cases) {
        // Names the bytes of the failing case, with unprintable ones escaped.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8Step step = decodeUtf8(c.bytes);
        EXPECT_EQ(step.codePoint, c.codePoint);
        EXPECT_EQ(step.length, c.length);
        EXPECT_EQ(step.valid, c.valid);
        EXPECT_EQ(step.incomplete, c.incomplete);
    }
}

TEST(Utf8, EncodingDecodesBackAtEveryLengthBound) {
    for (const char32_t c : {U'\0', U'\x7f', U'\x80', U'\u07ff', U'\u0800', U'\ud7ff', U'\ue000', U'\uffff',
                             U'\U00010000', U'\U0010ffff'}) {
        const std::string bytes = encodeUtf8(c);
        const Utf8Step step = decodeUtf8(bytes);
        EXPECT_TRUE(step.valid) << static_cast<unsigned>(c);
        EXPECT_EQ(step.codePoint, c);
        EXPECT_EQ(static_cast<std::size_t>(step.length), bytes.size());
    }
}

// Taken eight bytes at a time with the last word overlapping: a byte of 0x80
// or more must stop it wherever it stands against the words, the last one
// included, and a text of ASCII alone of any length must pass whole.
TEST(Utf8, AsciiPrefixStopsAtTheFirstByteAboveAsciiWhereverItStands) {
    for (std::size_t length = 0; length <= 25; ++length) {
        const std::string ascii(length, '\x7f');
        EXPECT_EQ(asciiPrefix(ascii), length) << "ASCII alone, " << length << " bytes";
        for (std::size_t at = 0; at < length; ++at)
            for (const char high : {'\x80', '\xff'}) {
                std::string text = ascii;
                text[at] = high;
                if (at + 1 < length) text[length - 1] = '\xc3';
                EXPECT_EQ(asciiPrefix(text), at) << length << " bytes, the first high one at " << at;
            }
    }
}

}  // namespace
}  // namespace kx
