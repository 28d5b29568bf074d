#pragma once

#include <cstdint>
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

struct PopulationPlan {
    std::int64_t members = 100;
    // Entry and exit of data set 0, then of data set 1.
    Distribution entry0 { Distribution::Kind::Normal, 40, 15 };
    Distribution exit0 { Distribution::Kind::Never };
    Distribution entry1 { Distribution::Kind::Normal, 25, 10 };
    Distribution exit1 { Distribution::Kind::Normal, 60, 15 };
    std::uint64_t seed = 0;
};

// A data file of `members` lines "ENTRY0 EXIT0 ENTRY1 EXIT1", whole numbers,
// entries clamped to 0 … 100 and exits to 0 … 999. The same plan always
// gives the same bytes.
std::string GeneratePopulation(const PopulationPlan& plan);

}
