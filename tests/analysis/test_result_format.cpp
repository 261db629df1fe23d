// Two decimals as "%.2f" writes them, by whichever way they are made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "analysis/result_format.h"

namespace kx::test {
namespace {

std::string printed(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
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
    EXPECT_EQ(twoDecimals(-2.5), "-2.50");
    EXPECT_EQ(twoDecimals(std::numeric_limits<double>::infinity()), "-");
    EXPECT_EQ(twoDecimals(std::nan("")), "-");
}

}  // namespace
}  // namespace kx::test
