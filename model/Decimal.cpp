#include "Decimal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolvane {

namespace portable {

namespace {

// `value`'s digits rounded to `precision` significant ones, and the
// exponent of the first: 1234.5 at 3 is {"123", 3}.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits Rounded(double value, int precision)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    Digits result;
    const char* at = text;
    for (; *at != 'e'; ++at)
        if (*at != '.')
            result.digits += *at;
    result.exponent = std::atoi(at + 1);
    return result;
}

double Parsed(const Digits& digits)
{
    const std::string text = digits.digits + "e" + std::to_string(digits.exponent - static_cast<int>(digits.digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr);
}

// The same number of digits one unit in the last place up or down; nothing
// when that changes the count of digits (such a number has fewer, and a
// shorter precision would have found it).
std::optional<Digits> Step(Digits digits, int by)
{
    std::string& d = digits.digits;
    int at = static_cast<int>(d.size()) - 1;
    if (by > 0) {
        for (; at >= 0 && d[static_cast<std::size_t>(at)] == '9'; --at)
            d[static_cast<std::size_t>(at)] = '0';
        if (at < 0)
            return std::nullopt;
        ++d[static_cast<std::size_t>(at)];
    } else {
        for (; at >= 0 && d[static_cast<std::size_t>(at)] == '0'; --at)
            d[static_cast<std::size_t>(at)] = '9';
        if (at < 0)
            return std::nullopt;
        --d[static_cast<std::size_t>(at)];
        if (d[0] == '0')
            return std::nullopt;
    }
    return digits;
}

// The fewest significant digits that read back to `value` (positive,
// finite), the nearest to it among those: the digits std::to_chars gives.
Digits Shortest(double value)
{
    for (int precision = 1; precision < 17; ++precision) {
        const Digits rounded = Rounded(value, precision);
        if (Parsed(rounded) == value)
            return rounded;
        // The nearest of these digits may miss while a neighbour reads back:
        // at a power of two the doubles below lie closer than those above.
        for (int by : { 1, -1 })
            if (const std::optional<Digits> near = Step(rounded, by); near && Parsed(*near) == value)
                return *near;
    }
    Digits all = Rounded(value, 17);
    while (all.digits.size() > 1 && all.digits.back() == '0')
        all.digits.pop_back();
    return all;
}

std::string Fixed(double value, const Digits& shortest)
{
    const int length = static_cast<int>(shortest.digits.size());
    const int point = shortest.exponent + 1;  // digits before the point
    if (point >= length) {
        // A whole number: the integer the double is.
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    if (point > 0)
        return shortest.digits.substr(0, static_cast<std::size_t>(point)) + "." + shortest.digits.substr(static_cast<std::size_t>(point));
    return "0." + std::string(static_cast<std::size_t>(-point), '0') + shortest.digits;
}

std::string Special(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return std::signbit(value) ? "-inf" : "inf";
    return std::signbit(value) ? "-0" : "0";
}

}

std::string ShortestDecimal(double value)
{
    if (!std::isfinite(value) || value == 0)
        return Special(value);
    const std::string sign = value < 0 ? "-" : "";
    const double size = std::fabs(value);
    const Digits shortest = Shortest(size);
    // Plain or in exponent form, whichever is shorter; plain at a tie.
    const int length = static_cast<int>(shortest.digits.size());
    const int scale = shortest.exponent - length + 1;  // value = digits · 10^scale
    const int lowest = length == 1 ? -3 : -(length + 3);
    const int highest = length == 1 ? 4 : 5;
    if (scale >= lowest && scale <= highest)
        return sign + Fixed(size, shortest);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", shortest.exponent < 0 ? '-' : '+', std::abs(shortest.exponent));
    std::string text = sign;
    text.append(shortest.digits, 0, 1);
    if (length > 1)
        text.append(".").append(shortest.digits, 1);
    return text.append(exponent);
}

std::string ShortestFixedDecimal(double value)
{
    if (!std::isfinite(value) || value == 0)
        return Special(value);
    const std::string sign = value < 0 ? "-" : "";
    const double size = std::fabs(value);
    return sign + Fixed(size, Shortest(size));
}

std::optional<double> ReadDecimal(std::string_view text)
{
    // The grammar std::from_chars reads, checked before strtod, which takes
    // more (blanks, a plus sign, hexadecimal, words).
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    const auto digitsFrom = [&text](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end;
    };
    std::size_t end = digitsFrom(at);
    bool digits = end > at;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = digitsFrom(end + 1);
        digits = digits || fraction > end + 1;
        end = fraction;
    }
    if (!digits)
        return std::nullopt;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = digitsFrom(exponent);
        if (exponentEnd == exponent)
            return std::nullopt;
        end = exponentEnd;
    }
    if (end != text.size())
        return std::nullopt;
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    // Out of range: beyond the largest double, or below the smallest
    // (a subnormal number, which strtod may also flag, is a number).
    if (!std::isfinite(value) || (errno == ERANGE && value == 0))
        return std::nullopt;
    return value;
}

}

std::string RoundedDecimal(double value, int decimals, int significant)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    decimals = std::clamp(decimals, 0, 300);

    // The exact decimal expansion of |value| (the C library writes every
    // digit of the binary value when asked for enough of them); rounding
    // by printf itself would take exact halves to even.
    constexpr int ExactFractionDigits = 1074;
    std::string exact(ExactFractionDigits + 400, '\0');
    const int length = std::snprintf(exact.data(), exact.size(), "%.*f", ExactFractionDigits, std::fabs(value));
    exact.resize(static_cast<std::size_t>(std::max(length, 0)));

    const auto point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    auto wholeDigits = static_cast<int>(point);

    int kept = wholeDigits + decimals;
    if (significant > 0 && exact.compare(0, point, "0") != 0)
        kept = std::min(kept, significant);

    // Round at `kept` digits: a next digit of 5 or more rounds the magnitude up.
    const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (roundUp) {
        int i = kept - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++wholeDigits;
        }
    }
    digits.resize(static_cast<std::size_t>(wholeDigits + decimals), '0');

    const bool isZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    std::string text = (value < 0 && !isZero) ? "-" : "";
    text.append(digits, 0, static_cast<std::size_t>(wholeDigits));
    if (decimals > 0) {
        text += '.';
        text.append(digits, static_cast<std::size_t>(wholeDigits), static_cast<std::size_t>(decimals));
    }
    return text;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string ShortestDecimal(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string ShortestFixedDecimal(double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

std::optional<double> ReadDecimal(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

#else

std::string ShortestDecimal(double value)
{
    return portable::ShortestDecimal(value);
}

std::string ShortestFixedDecimal(double value)
{
    return portable::ShortestFixedDecimal(value);
}

std::optional<double> ReadDecimal(std::string_view text)
{
    return portable::ReadDecimal(text);
}

#endif

}
