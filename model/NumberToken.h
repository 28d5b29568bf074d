#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
// branch.
std::optional<PlainNumber> ParsePlainDigits(const char* text);

}
