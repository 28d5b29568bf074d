#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tolvane {

namespace {

constexpr int Decimals = 2;
constexpr int SignificantDigits = 5;
// Enough fractional digits to write any double's binary value exactly.
constexpr int ExactFractionDigits = 1074;

}

std::string FormatPercent(double value, std::string_view separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // The exact decimal expansion of |value|; printf-style rounding would
    // take exact halves to even, and we want them away from zero.
    std::string exact(ExactFractionDigits + 400, '\0');
    auto result = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed, ExactFractionDigits);
    exact.resize(static_cast<std::size_t>(result.ptr - exact.data()));

    auto point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    auto wholeDigits = static_cast<int>(point);

    int kept = wholeDigits + Decimals;
    if (exact.compare(0, point, "0") != 0)
        kept = std::min(kept, SignificantDigits);

    // Round at `kept` digits: a next digit of 5 or more rounds the magnitude up.
    bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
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
    digits.resize(static_cast<std::size_t>(wholeDigits + Decimals), '0');

    bool isZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    std::string text = (value < 0 && !isZero) ? "-" : "";
    text.append(digits, 0, static_cast<std::size_t>(wholeDigits));
    text.append(separator);
    text.append(digits, static_cast<std::size_t>(wholeDigits), Decimals);
    return text;
}

}
