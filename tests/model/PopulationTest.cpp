/*
 * Checks how distributions are parsed from text and how a PopulationPlan becomes the text of a
 * data file. The generated text is read back with ListMembers, once for each of the two data sets
 * it carries, so generator and reader are held to the same format.
 */
#include "model/MemberFile.h"
#include "model/Population.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(Distribution, ParsesEveryForm)
{
    using Kind = Distribution::Kind;
    struct Case {
        const char* text;
        bool exit;
        std::optional<Kind> kind;
    };
    // "never" is accepted only for exits. A spread of 0 is valid but a negative one is not, and
    // uniform bounds have to be in ascending order.
    const Case cases[] = {
        { "normal:40,15", false, Kind::Normal },
        { "normal:40.5,0", false, Kind::Normal },
        { "uniform:0,100", false, Kind::Uniform },
        { "ladder", false, Kind::Ladder },
        { "const:7", false, Kind::Constant },
        { "never", true, Kind::Never },
        { "never", false, std::nullopt },
        { "normal:40", false, std::nullopt },
        { "normal:40,-1", false, std::nullopt },
        { "uniform:9,1", false, std::nullopt },
        { "uniform:a,b", false, std::nullopt },
        { "const:", false, std::nullopt },
        { "const:1e300", false, std::nullopt },
        { "poisson:3", false, std::nullopt },
        { "", false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseDistribution(c.text, c.exit);
        ASSERT_EQ(parsed.has_value(), c.kind.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->kind, *c.kind);
        }
    }
}

TEST(Population, SameSeedSameFileAndAlwaysReadable)
{
    PopulationPlan plan;
    plan.members = 500;
    plan.entry0 = *ParseDistribution("normal:50,40", false);  // wide, so clamping happens
    // Draws below the entry or far above 100 are wanted here: the loop below demands that each
    // exit still lies above its member's entry.
    plan.exit1 = *ParseDistribution("uniform:-20,1200", true);
    plan.seed = 12345;
    const std::string text = GeneratePopulation(plan);
    EXPECT_EQ(GeneratePopulation(plan), text);
    plan.seed = 12346;
    EXPECT_NE(GeneratePopulation(plan), text);

    for (int dataSet : { 0, 1 }) {
        auto table = ListMembers(text, dataSet);
        // 500 rows and 500 members together mean that no generated row was lost in reading.
        EXPECT_EQ(table.RowCount, 500);
        EXPECT_EQ(table.MemberCount(), 500);
        for (std::int64_t m = 0; m < table.MemberCount(); ++m) {
            EXPECT_GE(table.EntryThreshold[m], 0);
            EXPECT_LE(table.EntryThreshold[m], 100);
            EXPECT_GT(table.ExitThreshold[m], table.EntryThreshold[m]);
        }
    }
}

TEST(Population, LadderConstantAndNever)
{
    PopulationPlan plan;
    plan.members = 103;
    plan.entry0 = *ParseDistribution("ladder", false);
    plan.exit0 = *ParseDistribution("never", true);
    plan.entry1 = *ParseDistribution("const:20", false);
    plan.exit1 = *ParseDistribution("const:60", true);
    const std::string text = GeneratePopulation(plan);
    // A row holds entry and exit of data set 0, then those of data set 1, with "never" written as
    // 999. One row here is twelve characters, so 24 cover the first two.
    EXPECT_EQ(text.substr(0, 24), "0 999 20 60\n1 999 20 60\n");
    auto table = ListMembers(text, 0);
    // The ladder gives each member its own index as entry: member 99 gets 99, while member 102
    // would get 102.
    EXPECT_EQ(table.EntryThreshold[99], 99);
    EXPECT_EQ(table.EntryThreshold[102], 100);  // the ladder is clamped at 100
}

}
}
