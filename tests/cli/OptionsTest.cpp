/*
 * Checks how the text of options becomes values and which mistake a user is told of, without
 * starting the program. The parsers of single values return an empty optional for text they
 * refuse. A CommandLine is told its options first, each with the variable to fill, and Parse then
 * fills them or throws a UsageError. The last test lets the real commands declare their options
 * and reads only the error's text.
 */
#include "cli/Command.h"
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace tolvane::cli {
namespace {

// The whole text has to be one of the known names. "01" and "-0" are refused although they read as
// 1 and 0, and a refusal is nullopt, which cannot be taken for data set 0.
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

// 4294967295 is 2^32 - 1. One more is refused instead of wrapping round to 0, and the twenty nines
// would not fit 64 bits either.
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
    // Parse writes into the variable given here, so file has to live as long as line is used.
    line.Add("--file", file, "PATH", "the data file");
    line.Add("--seed", seed, "N", "the seed");
    line.Parse({ "--file=a b.txt", "--seed", "7" });
    EXPECT_EQ(file, "a b.txt");
    EXPECT_EQ(seed, "7");

    CommandLine twice("sim");
    twice.Add("--seed", seed, "N", "the seed");
    try {
        // One of each form, so the two spellings have to count as the same option.
        twice.Parse({ "--seed", "1", "--seed=2" });
        FAIL() << "a second --seed was taken";
    } catch (const UsageError& error) {
        // The error carries the name given to the constructor.
        EXPECT_EQ(error.command, "sim");
        EXPECT_NE(std::string(error.what()).find("given more than once"), std::string::npos) << error.what();
    }
}

// Of two mistakes, the one given first is named, whatever order the command
// declares its options in; how options fit together is told only once each
// one's own text is right.
TEST(Options, TheFirstMistakeOnTheLineIsNamed)
{
    // named is the start of the expected message, not just some part of it, so a message that
    // leads with another option fails.
    struct Case {
        const char* command;
        std::vector<std::string> arguments;
        std::string named;
    };
    // Many cases come in pairs with the same mistakes in the other order, such as --members y
    // before --seed x and then after it. A parser that checked in the order of declaration would
    // name the same option both times.
    const Case cases[] = {
        { "scan", { "--foo", "1", "--vary", "x" }, "unexpected '--foo'" },
        { "scan", { "--members", "y", "--seed", "x", "--vary", "H=1:2:1" }, "--members: must be a whole number" },
        { "scan", { "--seed", "x", "--members", "y", "--vary", "H=1:2:1" }, "--seed: must be a whole number" },
        { "scan", { "--entry0", "const:y", "--graph", "er:x,3", "--vary", "Q=1:2:1" }, "--entry0: must be normal" },
        { "scan", { "--graph", "er:x,3", "--entry0", "const:y", "--vary", "Q=1:2:1" }, "--graph: 'x' in the graph family" },
        { "scan", { "--shard", "3/2", "--vary", "x" }, "--shard: must be K/N" },
        { "scan", { "--vary", "x", "--shard", "3/2" }, "--vary: must be NAME=FROM:TO:STEP" },
        { "scan", { "--entry0", "const:bad", "--vary", "H=1:2:1", "--repeats", "0" }, "--entry0: must be normal" },
        { "scan", { "--members", "100", "--exit0", "const:H", "--vary", "H=1:2:1", "--seed", "1", "--seed", "2" }, "--seed: given more than once" },
        // The varied name stands where a number would, wherever --vary is.
        { "scan", { "--entry0", "normal:H,10", "--members", "M", "--vary", "M=1:2:1", "--start", "x" }, "--entry0: must be normal" },
        { "cascade", { "--seeds", "foo", "--graph", "er:100,3", "--entry", "const:x" }, "--seeds: must be random:FRACTION" },
        { "cascade", { "--graph", "er:x", "--entry", "const:10", "--seeds", "foo" }, "--graph: 'x' in the graph family" },
        { "cascade", { "--entry", "const:x", "--graph", "er:100,300" }, "--entry: must be normal" },
        // Every option right on its own: what does not fit together.
        { "scan", { "--members", "100", "--entry0", "const:10", "--vary", "H=1:2:1" }, "--vary: 'H' stands nowhere in the plan" },
    };
    for (const Case& c : cases) {
        CommandLine line(c.command);
        // define puts the command's options on the line, so it comes before Parse. The command
        // itself is not run: a mistake has to show while parsing.
        const auto command = FindCommand(c.command)->define(line);
        try {
            line.Parse(c.arguments);
            ADD_FAILURE() << c.command << " " << testing::PrintToString(c.arguments) << " was taken";
        } catch (const UsageError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.named)) << testing::PrintToString(c.arguments) << ": " << error.what();
        }
    }
}

}
}
