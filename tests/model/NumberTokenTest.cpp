/*
 * Checks two readers of whole numbers against tables of literals. ParseNumberToken judges a
 * complete token and answers with a 32-bit value or nullopt. ParsePlainDigits looks at eight bytes
 * and reports the value together with the number of digits before the blank, or nothing at all.
 */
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
    // Hexadecimal wraps into 32 bits, decimal does not: $FFFFFFFF is 4294967295 and reads as -1,
    // so its negation is 1, whereas a plain 2147483648 is refused in the next test.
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
    // One literal is split before its "1" because a hex escape swallows every hex digit that
    // follows it.
    const char* refused[] = {
        "12.5",
        "1,5",
        "1e3",
        "+",
        "-",
        "$",
        "x",
        "0x",
        "+-1",
        "--1",
        "abc",
        "5a",
        "2147483648",
        "-2147483649",
        "99999999999999999999999999999999",
        "$100000000",
        "$G",
        "0x-1",
        "\xEF\xBB\xBF"
        "1",
        "\xEF\xBC\x91",
    };
    for (const char* token : refused) {
        SCOPED_TRACE(token);
        EXPECT_EQ(ParseNumberToken(token), std::nullopt);
    }
}

}
}

namespace tolvane {
namespace {

TEST(PlainDigits, ReadsOneToSevenDigitsBeforeABlank)
{
    struct Case {
        const char* eightBytes;
        std::optional<std::int32_t> value;
        std::size_t length;
    };
    // Each literal holds exactly eight bytes before its terminator. The refused ones include ':'
    // and '/', the ASCII neighbours of '9' and '0', and \xb0, which is '0' with the top bit set.
    const Case cases[] = {
        { "7 999999", 7, 1 },
        { "42\n42 42", 42, 2 },
        { "1234567\t", 1234567, 7 },
        { "9999999\r", 9999999, 7 },
        { "0000042 ", 42, 7 },
        { "120\x1a"
          "0000",
            120, 3 },
        { "12345678", std::nullopt, 0 },  // eight digits: the general reader's
        { "12a 4567", std::nullopt, 0 },
        { "-5 45678", std::nullopt, 0 },
        { " 1234567", std::nullopt, 0 },
        { "9:  4567", std::nullopt, 0 },
        { "9/  4567", std::nullopt, 0 },
        { "5\xb0 34567", std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eightBytes);
        auto plain = ParsePlainDigits(c.eightBytes);
        // Must stop the test on a mismatch, since *c.value below needs a value.
        ASSERT_EQ(plain.has_value(), c.value.has_value());
        if (plain) {
            EXPECT_EQ(plain->value, *c.value);
            EXPECT_EQ(plain->length, c.length);
        }
    }
}

}
}
