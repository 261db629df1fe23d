// The text functions and their error codes.
#include <gtest/gtest.h>

#include <functional>

#include "console/text.h"

namespace kx {
namespace {

TEST(TextFunctions, Results) {
    EXPECT_EQ(textLength(""), 0);
    EXPECT_EQ(textLength(Text("a\0b", 3)), 3);
    EXPECT_EQ(charCode("A"), 65);
    EXPECT_EQ(charCode("\xff" "a"), 255);
    EXPECT_EQ(charText(0), Text(1, '\0'));
    EXPECT_EQ(charText(205), "\xcd");

    EXPECT_EQ(leftPart("abcdef", 0), "");
    EXPECT_EQ(leftPart("abcdef", 2), "ab");
    EXPECT_EQ(leftPart("abcdef", 6), "abcdef");
    EXPECT_EQ(leftPart("abcdef", 99), "abcdef");
    EXPECT_EQ(rightPart("abcdef", 0), "");
    EXPECT_EQ(rightPart("abcdef", 2), "ef");
    EXPECT_EQ(rightPart("abcdef", 99), "abcdef");
    EXPECT_EQ(rightPart("", 3), "");

    EXPECT_EQ(repeatChar(0, "x"), "");
    EXPECT_EQ(repeatChar(3, "\xcdz"), "\xcd\xcd\xcd");
    EXPECT_EQ(repeatChar(32767, "a").size(), 32767u);

    EXPECT_EQ(joinText("ab", "cd"), "abcd");
    EXPECT_EQ(joinText(Text(32767, 'a'), "").size(), 32767u);
}

TEST(TextFunctions, ErrorCodes) {
    const struct {
        const char* name;
        std::function<void()> call;
        int code;
    } cases[] = {
        {"charCode of empty", [] { charCode(""); }, 5},
        {"charText -1", [] { charText(-1); }, 5},
        {"charText 256", [] { charText(256); }, 5},
        {"leftPart -1", [] { leftPart("abc", -1); }, 5},
        {"rightPart -1", [] { rightPart("abc", -1); }, 5},
        {"repeatChar -1", [] { repeatChar(-1, "a"); }, 5},
        {"repeatChar of empty", [] { repeatChar(3, ""); }, 5},
        {"repeatChar 0 of empty", [] { repeatChar(0, ""); }, 5},
        {"repeatChar too long", [] { repeatChar(32768, "a"); }, 15},
        {"joinText too long", [] { joinText(Text(32767, 'a'), "b"); }, 15},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.code, c.code) << c.name;
        }
    }
}

TEST(TextFunctions, ErrorLocationIsTheCallingLine) {
    const int line = __LINE__ + 2;
    try {
        charCode("");
        FAIL();
    } catch (const RunError& error) {
        EXPECT_EQ(error.location, line);
    }
}

}  // namespace
}  // namespace kx
