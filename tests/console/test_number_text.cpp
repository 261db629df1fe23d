// Printed number forms, the two-column field, the number conversion and the
// rounding to 16-bit integers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/number_text.h"

namespace kx {
namespace {

// A minus or, for zero and above, a blank comes first, and one blank always follows. The smallest
// int is included because its positive counterpart does not fit an int.
TEST(PrintedNumber, SignPositionDigitsAndOneBlank) {
    const std::pair<int, Text> cases[] = {
        {7, " 7 "}, {15, " 15 "}, {0, " 0 "}, {-3, "-3 "}, {32767, " 32767 "}, {-32768, "-32768 "},
        {std::numeric_limits<int>::min(), "-2147483648 "},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(printedNumber(value), expected) << value;
}

// The minus uses up a column, so -9 fits but -10 does not. A number that is too wide is printed in
// full after a %, with a blank behind it but none before the digits.
TEST(FormatNumber2, RightAlignedInTwoColumnsOrMarked) {
    const std::pair<int, Text> cases[] = {
        {5, " 5"},  {0, " 0"},      {9, " 9"},       {10, "10"},     {15, "15"},          {99, "99"},
        {-5, "-5"}, {-1, "-1"},     {-9, "-9"},      {100, "%100 "}, {123, "%123 "},      {-10, "%-10 "},
        {-123, "%-123 "}, {32767, "%32767 "},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(formatNumber2(value), expected) << value;
}

// An exponent without digits is left out, so 1ex gives 1. Leading blanks are not skipped here: "
// 1" gives 0, though inputNumber accepts blanks before a number.
TEST(ConvertNumber, TakesTheLongestNumericPrefix) {
    const std::pair<Text, double> cases[] = {
        {"12", 12},         {"12abc", 12},     {"abc", 0},      {"", 0},          {"-7", -7},
        {"+7", 7},          {"-", 0},          {".", 0},        {"-.", 0},        {"2.5", 2.5},
        {".5", 0.5},        {"5.", 5},         {"1.2.3", 1.2},  {"1e3", 1000},    {"1E3", 1000},
        {"1D2", 100},       {"1d-2", 0.01},    {"2.5e+1", 25},  {"1e", 1},        {"1e+", 1},
        {"1ex", 1},         {"1 2", 1},        {"- 1", 0},      {" 1", 0},        {"007", 7},
        {"&H1F", 31},       {"&hff", 255},     {"&HFFFF", 65535}, {"&HG", 0},     {"&B101", 5},
        {"&b102", 2},       {"&O17", 15},      {"&Q17", 15},    {"&17", 15},      {"&8", 0},
        {"&", 0},           {"&H", 0},         {"-&H10", 0},    {"E5", 0},        {"1,5", 1},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(convertNumber(text), expected) << '"' << text << '"';
}

TEST(ConvertNumber, HugeExponentsGiveHugeValuesNotGarbage) {
    EXPECT_TRUE(std::isinf(convertNumber("1e999")));
    EXPECT_EQ(convertNumber("1e-999"), 0.0);
    EXPECT_DOUBLE_EQ(convertNumber(Text(300, '9')), 1e300);
}

// 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting off the
// fraction would wrongly give 1.
TEST(ToInt16, RoundsHalvesToEven) {
    const std::pair<double, int> cases[] = {
        {2.5, 2},     {3.5, 4},       {-2.5, -2},      {-3.5, -4},     {0.5, 0},         {1.5, 2},
        {2.4, 2},     {2.6, 3},       {-0.4, 0},       {32767, 32767}, {32767.4, 32767}, {-32768, -32768},
        {-32768.5, -32768},           {0.49999999999999994, 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(toInt16(value), expected) << value;
}

TEST(ToInt16, OutsideTheRangeIsError6) {
    for (double value : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::nan("")}) {
        // Caught by hand so that the code inside the error can be checked too.
        try {
            toInt16(value);
            ADD_FAILURE() << value << " was accepted";
        } catch (const RunError& error) {
            EXPECT_EQ(error.code, 6) << value;
        }
    }
}

}  // namespace
}  // namespace kx
