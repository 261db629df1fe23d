// Two decimals as "%.2f" writes them, by whichever way they are made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "analysis/result_format.h"

namespace kx::test {
namespace {

std::string printed(double value, int places = 2) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    std::string shown = text;
    // A negative value that rounds to zero is shown as zero.
    if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
    return shown;
}

TEST(TwoDecimals, AreWhatPrintfWrites) {
    // Halves exact in binary round to even; others by their binary value.
    for (const double v : {0.0, 0.005, 0.125, 0.375, 2.675, 1.005, 1.015, 99.995, 100.0, 33.335, 0.994999, 9999999.995,
                           1e7, 123456789.125, 1e300})
        EXPECT_EQ(twoDecimals(v), printed(v)) << v;
    // Shares as the lists show them.
    for (const double total : {3.0, 7.0, 1000.0, 12345.0, 234643.0, 14368493.0})
        for (double part = 0; part <= 3000; ++part) {
            const double share = 100.0 * part / total;
            ASSERT_EQ(twoDecimals(share), printed(share)) << part << "/" << total;
        }
    EXPECT_EQ(twoDecimals(-0.001), "0.00");
    EXPECT_EQ(decimals(-0.00004, 4), "0.0000");
    EXPECT_EQ(twoDecimals(-2.5), "-2.50");
    EXPECT_EQ(twoDecimals(std::numeric_limits<double>::infinity()), "-");
    EXPECT_EQ(twoDecimals(std::nan("")), "-");
}

// Keyness writes its measures, of either sign, to four places and rows to two.
TEST(Decimals, AreWhatPrintfWritesAtEveryPlace) {
    for (const int places : {0, 1, 2, 4, 6})
        for (const double v : {0.5, 1.5, 2.5, -0.5, -2.5, 0.00005, -0.00005, 1.00005, 12.34565, -12.34565, 99999.99995,
                               123456.78915, -7.25, 1e300, -1e300, 0.1, -0.1}) {
            EXPECT_EQ(decimals(v, places), printed(v, places)) << v << " to " << places;
        }
    // Log-likelihoods and log ratios as the lists show them.
    for (double a = 1; a <= 400; ++a)
        for (const double b : {1.0, 3.0, 17.0, 250.0}) {
            const double logRatio = std::log2(a / b), g2 = 2 * a * std::log(a / b);
            ASSERT_EQ(decimals(logRatio, 4), printed(logRatio, 4)) << a << "/" << b;
            ASSERT_EQ(decimals(g2, 4), printed(g2, 4)) << a << "/" << b;
            ASSERT_EQ(decimals(-g2, 2), printed(-g2, 2)) << a << "/" << b;
        }
}

}  // namespace
}  // namespace kx::test
