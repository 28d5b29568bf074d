#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <cstring>
#include <string_view>

namespace tolvane {

// The longest run of characters read as one number; a longer run is read as
// two numbers.
inline constexpr std::size_t MaxNumberLength = 32;

// Converts one number of the data file: an optional "+" or "-", then either a
// hexadecimal number introduced by "$", "x", "X", "0x" or "0X" whose value fits
// in 32 bits and wraps to a signed value ("$FFFFFFFF" is -1, "-$10" is -16), or
// decimal digits within the signed 32-bit range. Anything else gives nothing.
std::optional<std::int32_t> ParseNumberToken(std::string_view token);

struct PlainNumber {
    std::int32_t value;
    std::size_t length;
};

// Reads the decimal digits at the start of the 8 bytes at `text` when there
// are 1 to 7 of them and a character of code 32 or less follows them; gives
// nothing otherwise. All 8 bytes must be readable. Digit tests and the
// conversion work on the 8 bytes at once, so the number's length costs no
// branch. Inline, as the reader calls it for nearly every number.
inline std::optional<PlainNumber> ParsePlainDigits(const char* text)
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
