#include "cli/Options.h"

#include <gtest/gtest.h>

namespace tolvane::cli {
namespace {

TEST(Options, DataSetByNumberOrLabel)
{
    EXPECT_EQ(ParseDataSet("0"), 0);
    EXPECT_EQ(ParseDataSet("ＴＶ"), 0);
    EXPECT_EQ(ParseDataSet("1"), 1);
    EXPECT_EQ(ParseDataSet("服装"), 1);
    // Plain ASCII names, since "TV" and "ＴＶ" look alike.
    EXPECT_EQ(ParseDataSet("TV"), 0);
    EXPECT_EQ(ParseDataSet("tv"), 0);
    EXPECT_EQ(ParseDataSet("fashion"), 1);
    for (const char* refused : { "", "2", "-0", "T V", "01", "fashions" })
        EXPECT_EQ(ParseDataSet(refused), std::nullopt) << refused;
}

TEST(Options, SeedCoversTheWhole32BitRange)
{
    EXPECT_EQ(ParseSeed("0"), 0u);
    EXPECT_EQ(ParseSeed("4294967295"), 4294967295u);
    for (const char* refused : { "", "4294967296", "-1", "+1", "1.0", " 1", "0x10", "99999999999999999999" })
        EXPECT_EQ(ParseSeed(refused), std::nullopt) << refused;
}

TEST(Options, DefaultsAndBothOptionForms)
{
    auto defaults = ParseOptions({ "curve" });
    EXPECT_EQ(defaults.command, Command::Curve);
    EXPECT_EQ(defaults.file, "tolvane.txt");
    EXPECT_EQ(defaults.dataSet, 0);
    EXPECT_FALSE(defaults.seed);

    auto given = ParseOptions({ "sim", "--file=a b.txt", "--data-set", "服装", "--seed=7" });
    EXPECT_EQ(given.command, Command::Sim);
    EXPECT_EQ(given.file, "a b.txt");
    EXPECT_EQ(given.dataSet, 1);
    EXPECT_EQ(given.seed, 7u);
}

}
}
