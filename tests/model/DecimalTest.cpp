#include "model/Decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// The C-library texts must be the standard library's, digit for digit: a
// seed is made from a value's text, and the model built where charconv
// has no floating point uses them.
TEST(Decimal, TheCLibraryTextsAreCharconvs)
{
    std::vector<double> values { 0.0, -0.0, 1, -1, 0.1, 0.3, 12.21, 12.22, 100, 1e-3, 1e-4, 1e-5, 1234e-7, 1e4, 1e5, 123400000, 1e15, 1e16,
        1e22, 1e23, 9007199254740993.0, 123456789012345680.0, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 0.1 + 0.2, 2.0 / 3.0 };
    // Powers of two, where the doubles below lie closer than those above.
    for (int power = -1074; power <= 1023; ++power)
        values.push_back(std::ldexp(1.0, power));
    std::mt19937_64 random(1);
    // Any bits at all, and the numbers a class types: hundredths, grid
    // values, whole numbers.
    for (int i = 0; i < 20000; ++i) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any))
            values.push_back(any);
        values.push_back(static_cast<double>(random() % 100000) / 100.0);
        values.push_back(static_cast<double>(random() % 8000) * 0.01);
        values.push_back(static_cast<double>(random() >> (random() % 64)));
    }
    int wrong = 0;
    for (double value : values) {
        for (const double signed_ : { value, -value }) {
            const std::string shortest = ShortestDecimal(signed_), fixed = ShortestFixedDecimal(signed_);
            if (portable::ShortestDecimal(signed_) != shortest || portable::ShortestFixedDecimal(signed_) != fixed) {
                if (++wrong <= 10)
                    ADD_FAILURE() << shortest << " / " << fixed << " written " << portable::ShortestDecimal(signed_) << " / "
                                  << portable::ShortestFixedDecimal(signed_);
            }
            const std::optional<double> back = portable::ReadDecimal(shortest);
            if (!back || std::bit_cast<std::uint64_t>(*back) != std::bit_cast<std::uint64_t>(signed_)) {
                if (++wrong <= 10)
                    ADD_FAILURE() << shortest << " read back as another number";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Decimal, TheCLibraryReadsWhatCharconvReads)
{
    for (const char* text : { "12.21", "-0.5", ".5", "5.", "1e5", "1E+05", "1e-5", "007", "0", "-0", "1e400", "-1e400", "1e-400", "inf", "nan", "-inf",
             "+1", " 1", "1 ", "0x10", "1e", "1e+", ".", "-", "", "1.2.3", "1,5", "１", "12abc", "99999999999999999999999", "4.9e-324", "2.2250738585072014e-308" }) {
        const std::optional<double> standard = ReadDecimal(text), c = portable::ReadDecimal(text);
        EXPECT_EQ(standard.has_value(), c.has_value()) << text;
        if (standard && c) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*standard), std::bit_cast<std::uint64_t>(*c)) << text;
        }
    }
}

// Rounded from the exact binary value, halves away from zero: worked by
// hand from each double's expansion (0.35 is 0.34999999999999997…, 99.95
// is 99.9500000000000028…, 1.005 is 1.00499999999999989…).
TEST(Decimal, RoundedHalvesAwayFromZeroOnTheExactValue)
{
    struct Case {
        double value;
        int decimals, significant;
        const char* text;
    };
    const std::vector<Case> cases = {
        { 3.125, 2, 0, "3.13" },
        { -3.125, 2, 0, "-3.13" },
        { 1.005, 2, 0, "1.00" },
        { 0.25, 1, 0, "0.3" },
        { 0.35, 1, 0, "0.3" },
        { 99.95, 1, 0, "100.0" },
        { 2.5, 0, 0, "3" },
        { -2.5, 0, 0, "-3" },
        { 36.6, 1, 0, "36.6" },
        { -0.04, 1, 0, "0.0" },
        { 0.0, 2, 0, "0.00" },
        { 12345.678, 2, 5, "12346.00" },
        { 99999.5, 2, 5, "100000.00" },
        { 0.004999, 2, 5, "0.00" },
        { 1e-300, 3, 0, "0.000" },
        { std::nan(""), 2, 0, "NAN" },
        { -std::numeric_limits<double>::infinity(), 1, 0, "-INF" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedDecimal(c.value, c.decimals, c.significant), c.text) << c.value << " at " << c.decimals;
}

}
}
