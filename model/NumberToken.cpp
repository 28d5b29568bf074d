/*
 * Turns the text of one number into a signed 32-bit value. The sign is taken off first, then the
 * prefix decides between the hexadecimal and the decimal digit reader. Both readers sum in 64 bits
 * and check the range after each digit, so a long run of digits is refused before the sum can
 * overflow.
 */
#include "NumberToken.h"

namespace tolvane {

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> ParseHexDigits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated in 64 bits, as 2147483648 has no positive 32-bit form.
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

}

std::optional<std::int32_t> ParseNumberToken(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    // A lone sign ends here, so token[0] below exists.
    if (token.empty())
        return std::nullopt;

    std::size_t prefix = 0;
    if (token[0] == '$' || token[0] == 'x' || token[0] == 'X')
        prefix = 1;
    else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
        prefix = 2;
    if (prefix == 0)
        return ParseDecimalDigits(token, negative);

    // A bare "$" or "0x" leaves no digits and gives nothing.
    auto magnitude = ParseHexDigits(token.substr(prefix));
    if (!magnitude)
        return std::nullopt;
    // Two's complement wrap: the negation is taken modulo 2^32.
    std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<std::int32_t>(bits);
}

}
