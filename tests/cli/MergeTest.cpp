/*
 * Runs the command-line program as a child process and checks that a scan split into shards can be
 * put together again. Shards are written as JSON files in a temporary folder through a shell
 * redirect, then named to the merge command, whose output is compared with that of the same scan
 * run whole. Damaged or mixed shard files must instead give a set message and an empty standard
 * output. The tests share no state: each makes its own folder and writes its shards there before
 * merging.
 */
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// Takes the first list by value, so a scan that a loop uses again stays as it was and the copy
// grows. The second list goes behind the first, which keeps the subcommand in front.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The shards of a scan, merged in any order, are the scan run whole, byte
// for byte, in every format: well mixed (quantile crowds over a member
// count, random crowds) and over graphs with the theory's columns.
TEST(Merge, TheShardsJoinedAreTheWholeScan)
{
    test::TempDir folder;
    // The grids are from:to:step with both ends included, and they do not all divide evenly by
    // four: M=10:40:5 has 7 values, so its shards hold 2, 2, 2 and 1 rows.
    const std::vector<std::vector<std::string>> scans {
        { "scan", "--members", "M", "--entry0", "normal:25,10", "--vary", "M=10:40:5" },
        { "scan", "--members", "100", "--entry0", "normal:25,S", "--vary", "S=10:14:0.5", "--crowd", "random", "--repeats", "30", "--seed", "1" },
        { "scan", "--graph", "er:200,Z", "--entry0", "const:18", "--vary", "Z=1:5:0.5", "--repeats", "8", "--seed", "3", "--theory" },
        // Runs that swing: no share of global cascades ("-", null).
        { "scan", "--graph", "er:200,Z", "--entry0", "const:50", "--exit0", "const:90", "--start", "random:0.5", "--seeds", "count:0", "--vary", "Z=1:4:1",
            "--repeats", "4", "--seed", "2" },
    };
    for (const auto& scan : scans) {
        SCOPED_TRACE(testing::PrintToString(scan));
        // Odd shards run on two threads and even ones on one, so equal output also shows that the
        // number of threads does not change a result.
        for (int k = 0; k < 4; ++k) {
            const test::Outcome part = test::RunProgram(folder.Path(), TOLVANE_CLI,
                Joined(scan, { "--format", "json", "--shard", std::to_string(k) + "/4", "--threads", std::to_string(1 + k % 2) }), "> part-" + std::to_string(k) + ".json");
            ASSERT_EQ(part.status, 0) << part.err;
        }
        for (const char* format : { "text", "csv", "json" }) {
            const test::Outcome whole = test::RunProgram(folder.Path(), TOLVANE_CLI, Joined(scan, { "--format", format }));
            ASSERT_EQ(whole.status, 0) << whole.err;
            // The files are named out of order on purpose: merge has to put the rows in place by
            // what the shards say of themselves, not by their place on the command line.
            const test::Outcome merged
                = test::RunProgram(folder.Path(), TOLVANE_CLI, { "merge", "--format", format, "part-2.json", "part-0.json", "part-3.json", "part-1.json" });
            ASSERT_EQ(merged.status, 0) << merged.err;
            EXPECT_EQ(merged.out, whole.out) << format;
        }
    }
}

// Where runs swing, the share of global cascades is left out: a run that
// falls from half the nodes in at the start to a tenth went "global" by the
// count of nodes beyond the start, at every value.
TEST(Merge, RunsThatSwingHaveNoShareOfGlobalCascades)
{
    test::TempDir folder;
    const test::Outcome swinging = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph", "er:1000,Z", "--entry0", "const:50", "--exit0", "const:90", "--start", "random:0.5", "--seeds", "count:0", "--vary", "Z=1:3:1",
            "--repeats", "4", "--seed", "1", "--format", "json" });
    ASSERT_EQ(swinging.status, 0) << swinging.err;
    const nlohmann::json scan = nlohmann::json::parse(swinging.out);
    // The column must be there and hold null: operator[] on a const JSON object requires the key
    // to exist.
    for (const auto& row : scan["rows"])
        EXPECT_TRUE(row["share_global"].is_null()) << row.dump();
    EXPECT_NE(swinging.err.find("share_global, a count of spreads that only grow, is left empty"), std::string::npos) << swinging.err;
    // The counterpart, with the same graph option, grid and seed but without --exit0 and the
    // random start. A program that left the column empty for all scans would pass the checks above
    // and fail here.
    const test::Outcome growing = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph", "er:1000,Z", "--entry0", "const:18", "--vary", "Z=1:3:1", "--repeats", "4", "--seed", "1", "--format", "json" });
    ASSERT_EQ(growing.status, 0) << growing.err;
    const nlohmann::json grown = nlohmann::json::parse(growing.out);
    for (const auto& row : grown["rows"])
        EXPECT_TRUE(row["share_global"].is_number()) << row.dump();
}

// Nothing is written until every shard is there once, of one scan, whole.
TEST(Merge, EveryShardOnceOfOneScanOrNothing)
{
    test::TempDir folder;
    const std::vector<std::string> scan { "scan", "--members", "100", "--entry0", "normal:25,S", "--vary", "S=10:12:0.5", "--crowd", "random", "--repeats", "5",
        "--format", "json" };
    // The grid has 5 values (10, 10.5, 11, 11.5, 12), so shards 0/3 and 1/3 hold two rows and 2/3
    // holds one.
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(test::RunProgram(folder.Path(), TOLVANE_CLI, Joined(scan, { "--seed", "1", "--shard", std::to_string(k) + "/3" }), "> p" + std::to_string(k) + ".json")
                      .status,
            0);
    // Differs from p2.json in the seed alone, so a refusal can rest on nothing else.
    ASSERT_EQ(test::RunProgram(folder.Path(), TOLVANE_CLI, Joined(scan, { "--seed", "2", "--shard", "2/3" }), "> seed2.json").status, 0);
    ASSERT_EQ(test::RunProgram(folder.Path(), TOLVANE_CLI, Joined(scan, { "--seed", "1", "--shard", "1/2" }), "> half.json").status, 0);
    const std::string p2 = test::ReadFile(folder.Path() / "p2.json");
    folder.Write("cut.json", p2.substr(0, p2.size() / 2));
    // Shard 1/3 (values 1 and 4 of 0 … 4) without its last row.
    const std::string p1 = test::ReadFile(folder.Path() / "p1.json");
    // Without a match, substr would take npos as its length and keep the whole text, and the case
    // below would test an unharmed shard.
    ASSERT_NE(p1.rfind(",{\"value\""), std::string::npos);
    // Cuts before the comma of the last row and closes the array and the object again. The text
    // stays valid JSON, so the refusal has to come from counting rows.
    const std::string shorter = p1.substr(0, p1.rfind(",{\"value\"")) + "]}\n";
    folder.Write("short.json", shorter);
    folder.Write("other.json", "{\"meta\":{\"program\":\"tolvane-cli\"},\"runs\":[]}\n");
    // The files named here but not yet written are made below, before the loop runs; gone.json is
    // never made.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "p0.json", "p1.json" }, "shard 2/3 is missing" },
        { { "p0.json", "p1.json", "p1.json", "p2.json" }, "shard 1/3 is given twice: p1.json and p1.json" },
        { { "p0.json", "p1.json", "seed2.json" }, "seed2.json: another scan than p0.json: its seed is 2, not 1" },
        { { "p0.json", "half.json", "p2.json" }, "half.json: shard 1/2 of another split than p0.json (0/3)" },
        { { "p0.json", "p1.json", "cut.json" }, "cut.json: not a scan's JSON output" },
        { { "p0.json", "short.json", "p2.json" }, "short.json: 1 rows, where shard 1/3 of this grid has 2 (a shard cut short?)" },
        { { "p0.json", "other.json" }, "other.json: not a scan's JSON output" },
        { { "p0.json", "gone.json" }, "gone.json: file not found" },
        { {}, "give the shards' files" },
        { { "p0.json", "deep.json", "p2.json" }, "deep.json: not a scan's JSON output (tolvane-cli scan --format json): nested deeper than 32 levels" },
        { { "p0.json", "negative.json", "p2.json" }, "negative.json: a row that no scan writes (crowds is not a whole number of at least 1)" },
        { { "p0.json", "unordered.json", "p2.json" }, "unordered.json: a row that no scan writes (its quartiles are out of order)" },
        { { "p0.json", "p1.json", "long.json" }, "long.json: another scan than p0.json: its distributions is {\"entry0\":\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx… (1000076 characters)" },
    };
    // A shard nested 120,000 levels deep (once a crash), rows that no scan
    // writes, and a value of a megabyte, quoted short.
    std::string deep = "{\"meta\":{\"program\":\"tolvane-cli\",\"vary\":\"S\",\"shard\":\"1/3\",\"x\":";
    // The brackets balance, so depth is what is wrong with this text and not its syntax.
    deep += std::string(120000, '[') + std::string(120000, ']') + "},\"rows\":[]}";
    folder.Write("deep.json", deep);
    // Changes the first match in a copy. A pattern that is not found fails the test, since an
    // unchanged shard would no longer be the damaged input its case needs.
    const auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    folder.Write("negative.json", replaced(p1, "\"crowds\":5", "\"crowds\":-5"));
    folder.Write("unordered.json", replaced(p1, "\"min\":0", "\"min\":50"));
    // The message gives the full length of the value it cuts: the million x and 76 characters of
    // JSON around them make 1000076.
    folder.Write("long.json", replaced(p2, "\"entry0\":\"normal:25,S\"", "\"entry0\":\"" + std::string(1000000, 'x') + "\""));
    for (const auto& [files, message] : cases) {
        const test::Outcome merged = test::RunProgram(folder.Path(), TOLVANE_CLI, Joined({ "merge", "--format", "csv" }, files));
        EXPECT_NE(merged.status, 0) << message;
        EXPECT_TRUE(merged.out.empty()) << message << ": " << merged.out;
        EXPECT_NE(merged.err.find(message), std::string::npos) << merged.err.substr(0, 2000);
        // Keeps the megabyte value from being echoed whole.
        EXPECT_LT(merged.err.size(), 1000u);
    }
}

}
}
