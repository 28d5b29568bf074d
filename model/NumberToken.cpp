#include "NumberToken.h"

#include <bit>
#include <cstring>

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
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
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
    if (token.empty())
        return std::nullopt;

    std::size_t prefix = 0;
    if (token[0] == '$' || token[0] == 'x' || token[0] == 'X')
        prefix = 1;
    else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
        prefix = 2;
    if (prefix == 0)
        return ParseDecimalDigits(token, negative);

    auto magnitude = ParseHexDigits(token.substr(prefix));
    if (!magnitude)
        return std::nullopt;
    // Two's complement wrap: the negation is taken modulo 2^32.
    std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<std::int32_t>(bits);
}

std::optional<PlainNumber> ParsePlainDigits(const char* text)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    // Bytes in memory order, the first in the lowest bits.
    if constexpr (std::endian::native == std::endian::big)
        bytes = __builtin_bswap64(bytes);

    // A byte is a digit when it is at least '0' and below '9' + 1; the high
    // bits mark every other byte, without carries between bytes.
    const std::uint64_t atLeastZero = (bytes | High) - '0' * Ones;
    const std::uint64_t aboveNine = ((bytes & ~High) + (0x80 - ('9' + 1)) * Ones) | bytes;
    const std::uint64_t notDigit = (aboveNine | ~atLeastZero) & High;
    if (notDigit == 0)
        return std::nullopt;
    const auto length = static_cast<std::size_t>(std::countr_zero(notDigit) / 8);
    if (length == 0 || static_cast<unsigned char>(text[length]) > ' ')
        return std::nullopt;

    // Shift the digits to the top bytes, so that the bytes below count as
    // leading zeros, and add pairs, fours and eights of digits together.
    std::uint64_t digits = (bytes - '0' * Ones) << (8 * (8 - length));
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FFull) * (100 + (1000000ull << 32)))
                 + (((digits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))))
        >> 32;
    return PlainNumber { static_cast<std::int32_t>(digits), length };
}

}
