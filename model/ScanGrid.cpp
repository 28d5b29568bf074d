/*
 * Reads a scan's FROM, TO and STEP into integers that count one common decimal unit, so that
 * counting points and finding a value need no repeated rounding. ParseVaryText splits the user's
 * text and calls ScanGrid::Parse, which reads each number with DecimalUnits and brings the three
 * to the same number of places with Scaled. A text that is no number fails without a reason, while
 * a number that cannot be held exactly fails with one, and ParseVaryText words its message by that
 * difference. Count and Value then work from the integers alone.
 */
#include "Scan.h"

#include "Decimal.h"
#include "Errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

// The exact grid a scan varies a number over: decimals read as whole units.

namespace tolvane {

namespace {

std::int64_t PowerOfTen(int places)
{
    std::int64_t power = 1;
    while (places-- > 0)
        power *= 10;
    return power;
}

// A decimal "-12.345" or "1.5e-3" as whole units and its number of places,
// with no trailing zeros among the places ("2.50" is 25 and 1 place, "3e2"
// is 300 and 0 places). Nothing for a text that is no such number; a units
// count past `limit` is nothing too, and `tooLarge` says so.
std::optional<std::pair<std::int64_t, int>> DecimalUnits(const std::string& text, std::int64_t limit, bool& tooLarge)
{
    // The sign is set aside and applied only at the end, so the limit checks below deal with
    // magnitudes.
    const std::size_t signs = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    const bool negative = text.starts_with('-');
    const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
    // Zeros after the last nonzero place cost nothing ("40.000").
    std::string mantissa = text.substr(signs, exponentAt - signs);
    // Only with a point are trailing zeros without weight; stripping them from "100" would change
    // the number.
    if (mantissa.find('.') != std::string::npos)
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
    std::int64_t units = 0;
    int places = 0;
    bool point = false, digits = mantissa.find_first_of("0123456789") != std::string::npos;
    for (const char c : mantissa) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // A second point ends up here as well and is refused.
        if (c < '0' || c > '9')
            return std::nullopt;
        // Tests before multiplying, so that units × 10 + digit cannot pass the limit or overflow.
        // With a limit of 95, units 9 and digit 9: (95 - 9) / 10 is 8, 9 is more, and 99 is
        // refused.
        if (units > (limit - (c - '0')) / 10) {
            tooLarge = true;
            return std::nullopt;
        }
        units = units * 10 + (c - '0');
        // Adds 1 for each digit read after the point.
        places += point;
    }
    if (!digits)
        return std::nullopt;
    if (exponentAt < text.size()) {
        const std::string exponentText = text.substr(exponentAt + 1);
        int exponent = 0;
        // from_chars takes a minus sign but no plus, so a plus is stepped over.
        const char* begin = exponentText.data() + (exponentText.starts_with('+') ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, exponentText.data() + exponentText.size(), exponent);
        if (exponentText.empty() || error != std::errc() || end != exponentText.data() + exponentText.size())
            return std::nullopt;
        // Keeps the place arithmetic and the scaling loop below short. Zero stays zero under any
        // exponent, so it is accepted even here.
        if (exponent > 400 || exponent < -400) {
            tooLarge = units != 0;
            return units == 0 ? std::optional(std::pair<std::int64_t, int> { 0, 0 }) : std::nullopt;
        }
        // "1.5e-3" arrives with 15 units and 1 place and leaves with 4 places, 0.0015. "3e2" gets
        // -2 places, which the last loop turns into 300 units and 0 places.
        places -= exponent;
    }
    // An exponent can leave zeros the mantissa did not show: "10e-1" is 10 units with 1 place,
    // reduced to 1 and 0.
    while (places > 0 && units % 10 == 0 && units != 0) {
        units /= 10;
        --places;
    }
    // Otherwise "0e-20" would carry 20 places and Parse would refuse it as too fine.
    if (units == 0)
        places = 0;
    for (; places < 0; ++places) {
        if (units > limit / 10) {
            tooLarge = true;
            return std::nullopt;
        }
        units *= 10;
    }
    return std::pair { negative ? -units : units, places };
}

// `units` × 10^`places`, or nothing past `limit`.
std::optional<std::int64_t> Scaled(std::int64_t units, int places, std::int64_t limit)
{
    // `units` may be negative here, unlike in DecimalUnits, so both ends are tested before each
    // multiplication.
    for (; places > 0; --places) {
        if (units > limit / 10 || units < -limit / 10)
            return std::nullopt;
        units *= 10;
    }
    return units;
}

}

std::optional<ScanGrid> ScanGrid::Parse(const std::string& fromText, const std::string& toText, const std::string& stepText, std::string* inexact)
{
    ScanGrid grid;
    double* targets[] = { &grid.from, &grid.to, &grid.step };
    const std::string* texts[] = { &fromText, &toText, &stepText };
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> number = ReadDecimal(*texts[i]);
        if (!number)
            return std::nullopt;
        *targets[i] = *number;
    }
    auto refuse = [&](const std::string& why) -> std::optional<ScanGrid> {
        if (inexact)
            *inexact = why;
        return std::nullopt;
    };
    const std::string tooMany = "FROM, TO and STEP written to the same places must each stay below 2^53 units of the last place "
                                "(about 16 digits), or the values are not exact";
    std::pair<std::int64_t, int> parsed[3];
    for (int i = 0; i < 3; ++i) {
        bool tooLarge = false;
        // One below 2^53, so that each number of units converts to a double exactly.
        const auto units = DecimalUnits(*texts[i], MaxUnits - 1, tooLarge);
        if (!units)
            return tooLarge ? refuse(tooMany) : std::nullopt;
        if (units->second > MaxPlaces)
            return refuse("'" + *texts[i] + "' has more than 9 decimal places");
        parsed[i] = *units;
    }
    // The finest of the three sets the unit. 0:40:0.01 has 0, 0 and 2 places, giving units 0, 4000
    // and 1 with unit 100, and so 4001 points.
    const int places = std::max({ parsed[0].second, parsed[1].second, parsed[2].second });
    std::int64_t* units[] = { &grid.fromUnits, &grid.toUnits, &grid.stepUnits };
    for (int i = 0; i < 3; ++i) {
        // A number that fitted alone can pass the limit once written to the finer places of
        // another.
        const auto scaled = Scaled(parsed[i].first, places - parsed[i].second, MaxUnits - 1);
        if (!scaled)
            return refuse(tooMany);
        *units[i] = *scaled;
    }
    grid.unit = PowerOfTen(places);
    return grid;
}

// The division rounds down, so TO is a point only if a step lands on it: 0:10:3 has 10 / 3 + 1 = 4
// points, 0, 3, 6 and 9. The early return also keeps a zero step out of the division.
std::int64_t ScanGrid::Count() const
{
    if (stepUnits <= 0 || toUnits < fromUnits)
        return 0;
    return (toUnits - fromUnits) / stepUnits + 1;
}

// `index` must be from 0 to Count() - 1; the numerator then stays between fromUnits and toUnits.
double ScanGrid::Value(std::int64_t index) const
{
    // Both whole numbers are below 2^53, so each is exact in a double and
    // their quotient is the double nearest to the decimal.
    return static_cast<double>(fromUnits + index * stepUnits) / static_cast<double>(unit);
}

std::optional<std::pair<std::string, ScanGrid>> ParseVaryText(const std::string& text, std::string& problem)
{
    // NAME=FROM:TO:STEP
    const auto equals = text.find('=');
    // Without '=' this is the whole text, and `numbers` stays empty, so the form message below
    // answers it.
    const std::string name = text.substr(0, equals);
    const bool nameOk = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]))
        && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    std::vector<std::string> numbers;
    if (equals != std::string::npos) {
        const std::string rest = text.substr(equals + 1);
        // The <= keeps an empty last field: "0:40:" gives three fields, the third empty, and the
        // number reader then decides on it.
        for (std::size_t begin = 0; begin <= rest.size();) {
            const std::size_t end = std::min(rest.find(':', begin), rest.size());
            numbers.push_back(rest.substr(begin, end - begin));
            begin = end + 1;
        }
    }
    std::string inexact;
    const auto grid = numbers.size() == 3 ? ScanGrid::Parse(numbers[0], numbers[1], numbers[2], &inexact) : std::nullopt;
    // Comes first because the grid is missing in this case too, and the general message about the
    // form would hide the real reason.
    if (!inexact.empty()) {
        problem = inexact + ": '" + text + "'";
        return std::nullopt;
    }
    if (!nameOk || !grid) {
        problem = "must be NAME=FROM:TO:STEP (S=0:40:0.01), not '" + text + "'";
        return std::nullopt;
    }
    // Must precede the check on the number of points, which divides by the step.
    if (grid->stepUnits <= 0) {
        problem = "the step must be above 0, not " + numbers[2];
        return std::nullopt;
    }
    if (grid->toUnits < grid->fromUnits) {
        problem = "the range is empty: TO is below FROM";
        return std::nullopt;
    }
    // The quotient is one less than the number of points, so >= refuses 10,000,001 points and lets
    // exactly 10,000,000 through.
    if ((grid->toUnits - grid->fromUnits) / grid->stepUnits >= MaxScanPoints) {
        problem = "more than 10 million points (in the whole grid, whatever --shard takes of it); take a larger step or split the range into several scans";
        return std::nullopt;
    }
    return std::pair { name, *grid };
}

}
