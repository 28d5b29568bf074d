#pragma once

#include "MemberTable.h"
#include "ReactionCurve.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// How a generated column's values are drawn.
struct Distribution {
    enum class Kind {
        Normal,    // normal:MEAN,SD, rounded to whole numbers
        Uniform,   // uniform:LOW,HIGH, whole numbers LOW … HIGH
        Ladder,    // 0, 1, 2, … by member
        Constant,  // const:V
        Never,     // an exit that never comes (written as 999)
    };
    Kind kind = Kind::Constant;
    double first = 0;
    double second = 0;
};

// Reads "normal:MEAN,SD", "uniform:LOW,HIGH", "ladder", "const:V" and, where
// `exit` is set, "never". SD must not be negative and LOW not above HIGH.
std::optional<Distribution> ParseDistribution(std::string_view text, bool exit);

// The distributions' forms, for a message: "normal:MEAN,SD,
// uniform:LOW,HIGH, ladder, const:V" and, for an exit, ", or never".
std::string DistributionWords(bool exit);

// The most members a plan makes.
inline constexpr std::int64_t MaxMembers = 10'000'000;
// The text ParseDistribution reads back as `distribution`, numbers in their
// shortest exact form: "normal:25,10", "ladder", "const:12.5", "never".
std::string DistributionText(const Distribution& distribution);

struct PopulationPlan {
    std::int64_t members = 100;
    // Entry and exit of data set 0, then of data set 1.
    Distribution entry0 { Distribution::Kind::Normal, 40, 15 };
    Distribution exit0 { Distribution::Kind::Never };
    Distribution entry1 { Distribution::Kind::Normal, 25, 10 };
    Distribution exit1 { Distribution::Kind::Normal, 60, 15 };
    std::uint64_t seed = 0;
};

// How a crowd of N members comes from a plan.
enum class Crowd {
    // Drawn at random, reproducibly from the plan's seed.
    Random,
    // The expected crowd: member k of N (k = 1 … N) gets the distribution's
    // quantile at (k - ½) / N rounded to the nearest whole number (halves
    // away from zero); uniform:LOW,HIGH spreads the whole numbers LOW … HIGH
    // evenly; ladder and const as drawn. Needs no seed.
    Quantile,
};

// Member `member` (0 … members - 1) of a quantile crowd of `members`.
long long QuantileValue(const Distribution& distribution, std::int64_t member, std::int64_t members);

// The inverse of the standard normal distribution function, for 0 < p < 1
// (0.975 gives 1.959963984540054).
double NormalQuantile(double p);

// A data file of `members` lines "ENTRY0 EXIT0 ENTRY1 EXIT1", whole numbers,
// entries clamped to 0 … 100 and exits to 0 … 999. The same plan always
// gives the same bytes.
std::string GeneratePopulation(const PopulationPlan& plan, Crowd crowd = Crowd::Random);

// The members of one data set of the crowd, as GeneratePopulation writes
// them: an entry below 0 counts as 0, one above 100 as 100 (a person who
// takes part only when everyone does, which a run from below 100 never
// reaches: who never joins); an exit not above the entry never comes. A
// random crowd draws as GeneratePopulation does.
MemberTable CrowdMembers(const PopulationPlan& plan, int dataSetIndex, Crowd crowd);

// Every member's four values (entry0, exit0, entry1, exit1), drawn or
// computed as GeneratePopulation does, before any clamping.
void ForEachCrowdMember(const PopulationPlan& plan, Crowd crowd, const std::function<void(const long long values[4])>& visit);

// The same crowd's members as curve changes, without a table; the count of
// members is returned beside them. What a scan builds its curves from. For a
// quantile crowd the cost grows with the number of distinct thresholds, not
// with the number of members.
struct CrowdChanges {
    CurveChanges change {};
    std::int64_t members = 0;
    // Members by entry threshold, and by exit threshold where they leave
    // within the curve (1 … 100).
    CurveChanges entries {};
    CurveChanges exits {};
};
CrowdChanges CrowdCurveChanges(const PopulationPlan& plan, int dataSetIndex, Crowd crowd);

}
