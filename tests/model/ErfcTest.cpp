#include "model/Erfc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolvane {
namespace {

TEST(Erfc, IsTheNearestDoubleOnEitherSideOfEachMethod)
{
    // The nearest doubles to erfc(x) from an 80-digit evaluation (Maclaurin's
    // series below 6, Laplace's continued fraction above), on both sides of
    // 2.5, where the method changes, and of 0, where the sign does.
    const struct {
        double x, erfc;
    } cases[] = {
        { 0, 1.0 },
        { 0.1, 0.887537083981715 },
        { 0.5, 0.4795001221869535 },
        { 0.84375, 0.23277433876765838 },
        { 1, 0.15729920705028513 },
        { 2.4999999999999996, 0.0004069520174449599 },
        { 2.5, 0.0004069520174449589 },
        { 4, 1.541725790028002e-08 },
        { 5.9, 7.190409783550478e-17 },
        { 10, 2.088487583762545e-45 },
        { 26, 5.663192408856143e-296 },
        { 27.2, 1e-323 },
        { -0.5, 1.5204998778130465 },
        { -2.5, 1.999593047982555 },
        { -5.5, 1.9999999999999927 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Erfc(c.x), c.erfc);
    }
}

TEST(Erfc, EndsAndNaN)
{
    EXPECT_EQ(Erfc(27.3), 0.0);
    EXPECT_EQ(Erfc(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(Erfc(-std::numeric_limits<double>::infinity()), 2.0);
    EXPECT_EQ(Erfc(-30), 2.0);
    EXPECT_TRUE(std::isnan(Erfc(std::numeric_limits<double>::quiet_NaN())));
}

}
}
