#include "Population.h"

#include "MemberFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace tolvane {

namespace {

// splitmix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    double Normal()
    {
        // Box-Muller; 1 - Unit() lies in (0, 1], so the logarithm is finite.
        const double radius = std::sqrt(-2.0 * std::log(1.0 - Unit()));
        return radius * std::cos(2.0 * std::numbers::pi * Unit());
    }

private:
    std::uint64_t m_state;
};

std::optional<double> ParseReal(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::pair<double, double>> ParsePair(std::string_view text)
{
    auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto first = ParseReal(text.substr(0, comma));
    auto second = ParseReal(text.substr(comma + 1));
    if (!first || !second)
        return std::nullopt;
    return std::pair { *first, *second };
}

long long Draw(const Distribution& distribution, Random& random, std::int64_t member)
{
    switch (distribution.kind) {
    case Distribution::Kind::Normal:
        return std::llround(distribution.first + distribution.second * random.Normal());
    case Distribution::Kind::Uniform: {
        const double low = std::ceil(distribution.first);
        const double high = std::floor(distribution.second);
        if (high < low)
            return std::llround(distribution.first);
        return static_cast<long long>(low + std::floor(random.Unit() * (high - low + 1)));
    }
    case Distribution::Kind::Ladder:
        return member;
    case Distribution::Kind::Constant:
        return std::llround(distribution.first);
    case Distribution::Kind::Never:
        return NeverExits;
    }
    return 0;
}

constexpr long long MaxValue = 1'000'000'000;

}

std::optional<Distribution> ParseDistribution(std::string_view text, bool exit)
{
    using Kind = Distribution::Kind;
    if (text == "ladder")
        return Distribution { Kind::Ladder };
    if (text == "never")
        return exit ? std::optional(Distribution { Kind::Never }) : std::nullopt;
    if (text.starts_with("const:")) {
        auto value = ParseReal(text.substr(6));
        if (!value || std::fabs(*value) > MaxValue)
            return std::nullopt;
        return Distribution { Kind::Constant, *value };
    }
    bool normal = text.starts_with("normal:");
    bool uniform = text.starts_with("uniform:");
    if (!normal && !uniform)
        return std::nullopt;
    auto pair = ParsePair(text.substr(normal ? 7 : 8));
    if (!pair || std::fabs(pair->first) > MaxValue || std::fabs(pair->second) > MaxValue)
        return std::nullopt;
    if (normal && pair->second < 0)
        return std::nullopt;
    if (uniform && pair->first > pair->second)
        return std::nullopt;
    return Distribution { normal ? Kind::Normal : Kind::Uniform, pair->first, pair->second };
}

std::string GeneratePopulation(const PopulationPlan& plan)
{
    Random random(plan.seed);
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max<std::int64_t>(plan.members, 0)) * 16);
    for (std::int64_t member = 0; member < plan.members; ++member) {
        const long long values[4] = {
            std::clamp(Draw(plan.entry0, random, member), 0LL, 100LL),
            std::clamp(Draw(plan.exit0, random, member), 0LL, static_cast<long long>(NeverExits)),
            std::clamp(Draw(plan.entry1, random, member), 0LL, 100LL),
            std::clamp(Draw(plan.exit1, random, member), 0LL, static_cast<long long>(NeverExits)),
        };
        for (int column = 0; column < 4; ++column) {
            text += std::to_string(values[column]);
            text += column < 3 ? ' ' : '\n';
        }
    }
    return text;
}

}
