#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// Decimal texts of doubles, the same on every machine the model is built
// for: a number read from a plan, written in an output or turned into a
// seed must give the same bits everywhere.

// The shortest decimal that reads back to `value`, in the form std::to_chars
// gives it: "12.21", "0.001", "1e-05", "1.5e+300", "-0".
std::string ShortestDecimal(double value);

// The same never in exponent form: "0.00001"; a whole number beyond the
// digits a double holds exactly is written as the integer it is.
std::string ShortestFixedDecimal(double value);

// The finite number the whole of `text` is, read as std::from_chars reads
// it (an optional minus, digits with an optional point, an optional
// exponent; no blanks, no plus sign, no hexadecimal); nothing for any other
// text or a number beyond the doubles.
std::optional<double> ReadDecimal(std::string_view text);

// `value` in fixed point with `decimals` decimals, rounded from the
// double's exact binary value with exact halves away from zero (3.125 at 2
// gives "3.13", 1.005 gives "1.00", 0.25 at 1 gives "0.3"), never "-0.0".
// With `significant` above 0, a number of 1 or more keeps at most that many
// digits and zeros follow (12345.678 at 2 decimals and 5 digits gives
// "12346.00"). "NAN", "INF" and "-INF" for what is not finite. The one
// rounding of every number a person reads in the program's texts.
std::string RoundedDecimal(double value, int decimals, int significant = 0);

// The same three on the C library alone (snprintf and strtod), for a
// standard library whose charconv has no floating point: what the above use
// there, and compared with them where both exist.
namespace portable {
std::string ShortestDecimal(double value);
std::string ShortestFixedDecimal(double value);
std::optional<double> ReadDecimal(std::string_view text);
}

}
