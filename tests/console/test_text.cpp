// The text functions and their error codes.
#include <gtest/gtest.h>

#include <functional>

#include "console/text.h"

namespace kx {
namespace {

TEST(TextFunctions, Results) {
    EXPECT_EQ(textLength(""), 0);
    // The length is given explicitly so that the NUL counts; a bare literal would end at it and
    // make a text of one character.
    EXPECT_EQ(textLength(Text("a\0b", 3)), 3);
    EXPECT_EQ(charCode("A"), 65);
    // The literal is in two pieces because an "a" right after \xff would be read as one more hex
    // digit. The result 255, not -1, shows that the byte counts as unsigned.
    EXPECT_EQ(charCode("\xff" "a"), 255);
    EXPECT_EQ(charText(0), Text(1, '\0'));
    EXPECT_EQ(charText(205), "\xcd");

    EXPECT_EQ(leftPart("abcdef", 0), "");
    EXPECT_EQ(leftPart("abcdef", 2), "ab");
    EXPECT_EQ(leftPart("abcdef", 6), "abcdef");
    EXPECT_EQ(leftPart("abcdef", 99), "abcdef");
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
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // This records the failure without leaving the loop, so the later cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.code, c.code) << c.name;
        }
    }
}

TEST(TextFunctions, ErrorLocationIsTheCallingLine) {
    // charCode("") must stay exactly two lines below this one.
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
