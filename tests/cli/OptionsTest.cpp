#include "cli/CommandLine.h"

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

TEST(Options, BothOptionFormsAndOneValueEach)
{
    CommandLine line("sim");
    std::string file = "tolvane.txt", seed;
    line.Add("--file", file, "PATH", "the data file");
    line.Add("--seed", seed, "N", "the seed");
    line.Parse({ "--file=a b.txt", "--seed", "7" });
    EXPECT_EQ(file, "a b.txt");
    EXPECT_EQ(seed, "7");

    CommandLine twice("sim");
    twice.Add("--seed", seed, "N", "the seed");
    try {
        twice.Parse({ "--seed", "1", "--seed=2" });
        FAIL() << "a second --seed was taken";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.command, "sim");
        EXPECT_NE(std::string(error.what()).find("given more than once"), std::string::npos) << error.what();
    }
}

}
}
