/*
 * Checks how the platform layer turns doubles into text. One test covers the shortest text that
 * still reads back as the same double, the other a two-decimal percentage driven by a table of
 * cases.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(ShortestDecimal, RoundTripsWithFewestDigits)
{
    EXPECT_EQ(ShortestDecimal(29.0), "29");
    EXPECT_EQ(ShortestDecimal(0.0), "0");
    EXPECT_EQ(ShortestDecimal(28.75), "28.75");
    EXPECT_EQ(ShortestDecimal(200.0 / 3), "66.66666666666667");
    EXPECT_EQ(ShortestDecimal(99.99999997671694), "99.99999997671694");
}

struct PercentCase {
    double value;
    const char* separator;
    const char* text;
};

TEST(FormatPercent, TwoDecimalsWithExactHalvesAwayFromZero)
{
    // Rounding happens once: 99.994999 gives 99.99, whereas going through five digits first would
    // give 99.995 and then 100.00. A negative value that rounds to zero loses its sign, as -0.001
    // shows.
    const PercentCase cases[] = {
        { 0.0, ".", "0.00" },
        { 37.12, ".", "37.12" },
        { 3.125, ".", "3.13" },  // an exact half
        { 3.375, ".", "3.38" },
        { 1.005, ".", "1.00" },  // just below the half in binary
        { 2.675, ".", "2.67" },
        { 0.015625, ".", "0.02" },
        { 6.25, ".", "6.25" },
        { 99.994999, ".", "99.99" },
        { 99.995, ".", "100.00" },
        { 99.99999997671694, ".", "100.00" },
        { 100.0, ".", "100.00" },
        { 2.3283064365386963e-08, ".", "0.00" },
        { -0.0, ".", "0.00" },
        { -0.001, ".", "0.00" },
        { -3.125, ".", "-3.13" },
        { 12.5, ",", "12,50" },
        { 1234.5678, ".", "1234.60" },  // at most 5 significant digits
        { 99999.5, ".", "100000.00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatPercent(c.value, c.separator), c.text);
    }
}

}
}
