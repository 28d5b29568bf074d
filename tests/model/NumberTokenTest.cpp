#include "model/NumberToken.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

struct TokenCase {
    const char* token;
    std::optional<std::int32_t> value;
};

TEST(NumberToken, ReadsSignsHexadecimalAndDecimalWithWrap)
{
    const TokenCase cases[] = {
        { "+5", 5 },
        { "007", 7 },
        { "$1F", 31 },
        { "x1F", 31 },
        { "X1f", 31 },
        { "0x1F", 31 },
        { "0X1f", 31 },
        { "-$10", -16 },
        { "$FFFFFFFF", -1 },
        { "-$FFFFFFFF", 1 },
        { "$80000000", INT32_MIN },
        { "2147483647", INT32_MAX },
        { "-2147483648", INT32_MIN },
        { "-0", 0 },
        { "00000000000000000000000000000042", 42 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ParseNumberToken(c.token), c.value);
    }
}

TEST(NumberToken, RefusesAnythingElse)
{
    const char* refused[] = {
        "12.5", "1,5", "1e3", "+", "-", "$", "x", "0x", "+-1", "--1", "abc", "5a",
        "2147483648", "-2147483649", "99999999999999999999999999999999",
        "$100000000", "$G", "0x-1", "\xEF\xBB\xBF" "1", "\xEF\xBC\x91",
    };
    for (const char* token : refused) {
        SCOPED_TRACE(token);
        EXPECT_EQ(ParseNumberToken(token), std::nullopt);
    }
}

}
}
