#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tolvane {
namespace {

class Cascade : public ::testing::Test {
protected:
    test::Outcome Run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all { "cascade" };
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::RunProgram(folder.Path(), TOLVANE_CLI, all);
    }
    nlohmann::json Json(const std::vector<std::string>& arguments)
    {
        auto all = arguments;
        all.insert(all.end(), { "--format", "json" });
        const test::Outcome outcome = Run(all);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return nlohmann::json::parse(outcome.out);
    }
    test::TempDir folder;
};

TEST_F(Cascade, ARingBlockSpreadsStepByStep)
{
    // Ring of 100, R = 3; nodes 0 … 2 held; one neighbour in six is enough
    // (16.66 %): three nodes join on each side a step.
    const test::Outcome run = Run({ "--graph", "ring:100,3", "--entry", "const:16.66", "--seeds", "nodes:0-2" });
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = test::Lines(run.out);
    EXPECT_EQ(lines[0], "0\t3");
    EXPECT_EQ(lines[1], "1\t9");
    EXPECT_EQ(lines[2], "2\t15");
    // 97 nodes to reach, 6 a step: everyone at step 17, and a step that
    // changes nothing shows the fixed point.
    EXPECT_EQ(lines.back(), "# final 100 % after 18 steps: enters a fixed point at step 17 (repeats from step 18)");
    // At 16.67 % one in six is not enough: two are, two nodes a side a step.
    EXPECT_EQ(test::Lines(Run({ "--graph", "ring:100,3", "--entry", "const:16.67", "--seeds", "nodes:0-2" }).out)[1], "1\t7");
    // Above 50 % four are needed, more than the block shows a node: nothing moves.
    EXPECT_EQ(test::Lines(Run({ "--graph", "ring:100,3", "--entry", "const:50.01", "--seeds", "nodes:0-2" }).out).back(),
        "# final 3 % after 1 step: enters a fixed point at step 0 (repeats from step 1)");
}

TEST_F(Cascade, TheSeedAloneDecidesWhateverTheThreadsAndTheRule)
{
    const std::vector<std::string> base { "--graph", "er:2000,3", "--entry", "normal:18,5", "--seeds", "count:2", "--runs", "6", "--seed", "11" };
    auto one = base, two = base;
    one.insert(one.end(), { "--threads", "1" });
    two.insert(two.end(), { "--threads", "2" });
    const auto a = Json(one), b = Json(two);
    EXPECT_EQ(a["runs"], b["runs"]);
    EXPECT_EQ(a["meta"]["nodes"], 2000);
    // Entry thresholds only: one at a time ends in the same final set.
    auto async = base;
    async.insert(async.end(), { "--update", "async" });
    const auto c = Json(async);
    for (std::size_t r = 0; r < 6; ++r) {
        EXPECT_EQ(c["runs"][r]["final"], a["runs"][r]["final"]) << r;
        EXPECT_EQ(a["runs"][r]["period"], 1);
    }
}

TEST_F(Cascade, AnExitMakesAPairSwing)
{
    folder.Write("pair.txt", "x y\n");
    const auto run = Json({ "--graph-file", "pair.txt", "--entry", "const:0", "--exit", "const:100", "--seeds", "random:0", "--start", "random:1" });
    EXPECT_EQ(run["runs"][0]["period"], 2);
    EXPECT_EQ(run["runs"][0]["levels"][1], 0);
    // Both in, both out, both in: the cycle is entered at step 0 and first
    // repeats at step 2, where the run ends (not a period later).
    EXPECT_EQ(run["runs"][0]["enters"], 0);
    EXPECT_EQ(run["runs"][0]["steps"], 2);
    EXPECT_EQ(run["runs"][0]["cycle"], nlohmann::json::parse("[100, 0]"));
    // A scan's realisations say the same cycle at an entry of 0; at 10 %
    // the pair, out at step 1, stays out (its fixed point 0). A run that
    // only grows says its fixed point; one stopped before it settled, none.
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph-file", "pair.txt", "--vary", "E=0:10:10", "--entry0", "const:E", "--exit0", "const:100", "--seeds", "random:0", "--start",
            "random:1", "--repeats", "2", "--seed", "1", "--cycles", "--format", "json" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto rows = nlohmann::json::parse(scan.out)["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["cycles"], nlohmann::json::parse("[[100, 0], [100, 0]]"));
    EXPECT_EQ(rows[1]["cycles"], nlohmann::json::parse("[[0], [0]]"));
    const auto grown = Json({ "--graph-file", "pair.txt", "--entry", "const:50", "--seeds", "nodes:x" });
    EXPECT_EQ(grown["runs"][0]["cycle"], nlohmann::json::parse("[100]"));
    EXPECT_TRUE(Json({ "--graph-file", "pair.txt", "--entry", "const:0", "--exit", "const:100", "--steps", "3" })["runs"][0]["cycle"].is_null());
    EXPECT_EQ(test::RunProgram(folder.Path(), TOLVANE_CLI, { "scan", "--graph-file", "pair.txt", "--vary", "E=0:10:10", "--entry0", "const:E", "--cycles" }).status, 2);
}

TEST_F(Cascade, ACycleIsReportedWhereTheRunEntersIt)
{
    // Swinging rings: the state at the step a run is said to enter its
    // cycle comes back `period` steps later, and the state a step before
    // does not. Checked with the nodes' states of runs of exactly that
    // many steps.
    for (const char* seed : { "2", "5" }) {
        const std::vector<std::string> base { "--graph", "ring:300,3", "--entry", "const:50", "--exit", "const:75", "--seeds", "count:0", "--start", "random:0.5",
            "--seed", seed };
        const auto run = Json(base)["runs"][0];
        ASSERT_TRUE(run["period"].is_number() && run["enters"].is_number()) << run.dump();
        const int period = run["period"], enters = run["enters"];
        EXPECT_EQ(run["steps"], enters + period) << "ends where the state first repeats";
        const auto states = [&](int steps) {
            std::vector<std::string> arguments = base;
            arguments.insert(arguments.end(), { "--steps", std::to_string(steps), "--nodes", "states.csv", "--force" });
            EXPECT_EQ(Run(arguments).status, 0);
            std::string column;
            for (const std::string& line : test::Lines(test::ReadFile(folder.Path() / "states.csv"))) {
                // node,name,entry,exit,state,first_step
                std::size_t at = 0;
                for (int comma = 0; comma < 4; ++comma)
                    at = line.find(',', at) + 1;
                column += line.substr(at, 1);
            }
            return column;
        };
        EXPECT_EQ(states(enters), states(enters + period)) << "seed " << seed;
        if (enters > 0) {
            EXPECT_NE(states(enters - 1), states(enters - 1 + period)) << "seed " << seed;
        }
        // Text and JSON say the same.
        const test::Outcome text = Run(base);
        EXPECT_NE(text.out.find("enters a " + std::string(period == 1 ? "fixed point" : "cycle of period " + std::to_string(period)) + " at step "
                      + std::to_string(enters) + " (repeats from step " + std::to_string(enters + period) + ")"),
            std::string::npos)
            << text.out.substr(text.out.rfind('#'));
    }
}

TEST_F(Cascade, NodesAreWrittenWithTheirNames)
{
    folder.Write("g.txt", "# a path\na b\nb c\nc c\n");
    const test::Outcome run = Run({ "--graph-file", "g.txt", "--entry", "const:50", "--seeds", "nodes:a", "--nodes", "nodes.csv" });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1 self-loops and 0 repeated edges dropped"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadFile(folder.Path() / "nodes.csv"), "node,name,entry,exit,state,first_step\n0,a,50,never,1,0\n1,b,50,never,1,1\n2,c,50,never,1,2\n");
    // Not again without --force.
    EXPECT_EQ(Run({ "--graph-file", "g.txt", "--entry", "const:50", "--nodes", "nodes.csv" }).status, 1);
}

// Thresholds that count neighbours, worked by hand. A path a-b-c-d with e
// tied to a and b, seeds a and b: at count:2 only e sees two of them (a, b
// and e: 60 %), where 50 % of the neighbours moves c (one of two) and then
// d (its one): everyone. On a ring where each sees 3 on either side, two
// neighbouring seeds move the two nodes on each side of them each step:
// all 144 after 36 steps; a node needing 7 of its 6 never joins.
TEST_F(Cascade, CountsOfNeighboursAsWorkedByHand)
{
    folder.Write("bow.txt", "a b\nb c\nc d\ne a\ne b\n");
    const std::vector<std::string> bow { "--graph-file", "bow.txt", "--seeds", "nodes:a,b", "--format", "json" };
    const auto final = [&](std::vector<std::string> arguments) {
        const test::Outcome run = Run(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? nlohmann::json::parse(run.out)["runs"][0]["final"].get<double>() : -1.0;
    };
    auto counted = bow;
    counted.insert(counted.end(), { "--entry", "count:2", "--nodes", "bow.csv" });
    EXPECT_EQ(final(counted), 60);
    EXPECT_EQ(test::ReadFile(folder.Path() / "bow.csv"),
        "node,name,entry,exit,state,first_step\n0,a,count:2,never,1,0\n1,b,count:2,never,1,0\n2,c,count:2,never,0,\n3,d,count:2,never,0,\n4,e,count:2,never,1,1\n");
    auto shared = bow;
    shared.insert(shared.end(), { "--entry", "const:50" });
    EXPECT_EQ(final(shared), 100);
    const nlohmann::json ring = Json({ "--graph", "ring:144,3", "--entry", "count:2", "--seeds", "nodes:0,1" });
    EXPECT_EQ(ring["meta"]["rule"]["entry"], "count:2");
    EXPECT_EQ(ring["runs"][0]["final"], 100);
    EXPECT_EQ(ring["runs"][0]["enters"], 36);
    EXPECT_EQ(ring["runs"][0]["levels"][1], 100.0 * 6 / 144);
    EXPECT_EQ(Json({ "--graph", "ring:144,3", "--entry", "count:7", "--seeds", "nodes:0,1" })["runs"][0]["final"], 100.0 * 2 / 144);
    // A count that is none, and no well-mixed curve for counts.
    const test::Outcome bad = Run({ "--graph", "ring:10,1", "--entry", "count:-1" });
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("count:K (K = 0 … 1000000), not 'count:-1'"), std::string::npos) << bad.err;
    const test::Outcome curve = test::RunProgram(folder.Path(), TOLVANE_CLI, { "equilibria", "--graph", "ring:10,1", "--entry", "count:1" });
    EXPECT_EQ(curve.status, 1);
    EXPECT_NE(curve.err.find("thresholds that count neighbours have no well-mixed curve"), std::string::npos) << curve.err;
}

// Partial synchrony: each node updated with probability A at a step. All of
// them (A = 1) is the synchronous rule, step by step; with entries of 0 a
// node joins the first step it is chosen, so after k steps 1 − (1 − A)^k of
// the nodes take part (10,000 nodes: within 4 standard deviations).
TEST_F(Cascade, APartOfTheNodesAtEachStep)
{
    for (const char* exit : { "const:70", "never" }) {
        const std::vector<std::string> base { "--graph", "er:2000,4", "--entry", "normal:20,8", "--exit", exit, "--steps", "12", "--seed", "2" };
        auto partial = base;
        partial.insert(partial.end(), { "--update", "partial:1" });
        const nlohmann::json all = Json(base), one = Json(partial);
        EXPECT_EQ(one["runs"][0]["levels"], all["runs"][0]["levels"]) << exit;
        EXPECT_EQ(one["meta"]["rule"]["update"], "partial:1");
    }
    const nlohmann::json run = Json({ "--graph", "er:10000,4", "--entry", "const:0", "--seeds", "count:0", "--update", "partial:0.3", "--seed", "1" });
    const auto& levels = run["runs"][0]["levels"];
    EXPECT_EQ(run["meta"]["rule"]["update"], "partial:0.3");
    for (int step = 1; step <= 8; ++step) {
        const double share = 1 - std::pow(0.7, step);
        const double sd = std::sqrt(share * (1 - share) / 10000);
        EXPECT_NEAR(levels[static_cast<std::size_t>(step)].get<double>() / 100, share, 4 * sd) << "step " << step;
    }
    // Settled once nobody wants to change, chosen or not.
    EXPECT_EQ(run["runs"][0]["final"], 100);
    EXPECT_EQ(run["runs"][0]["period"], 1);
    EXPECT_EQ(Run({ "--graph", "er:100,4", "--entry", "const:0", "--update", "partial:1.5" }).status, 2);
    // A scan may vary the share; beyond 1 it is refused at the value.
    const test::Outcome beyond = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph", "er:500,6", "--entry0", "const:10", "--update", "partial:A", "--vary", "A=0.5:1.5:0.5", "--repeats", "2" });
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err.find("--update partial:1.5 is no update"), std::string::npos) << beyond.err;
}

// Each node's own thresholds from the graph file's properties: a .gt file
// as graph-tool wrote it (the karate club, entries 10, 11, … 43 %), its
// levels worked out by hand from the same ties and thresholds; a GraphML
// file's attributes the same way, exits checked against each node's entry.
TEST_F(Cascade, ThresholdsComeFromTheFilesOwnNodes)
{
    const std::string karate = std::string(TOLVANE_TEST_GRAPHS) + "/../../graph/graphs/karate.gt";
    const nlohmann::json run = Json({ "--graph-file", karate, "--entry-from", "threshold", "--seeds", "nodes:0", "--seed", "1", "--nodes", "nodes.csv" });
    EXPECT_EQ(run["meta"]["rule"]["entry"], "property:threshold");
    const std::vector<double> levels = run["runs"][0]["levels"];
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(std::vector<double>(levels.begin(), levels.begin() + 4), (std::vector<double> { 100.0 / 34, 1400.0 / 34, 1800.0 / 34, 1900.0 / 34 }));
    const std::vector<std::string> nodes = test::Lines(test::ReadFile(folder.Path() / "nodes.csv"));
    ASSERT_EQ(nodes.size(), 35u);
    EXPECT_EQ(nodes[1].substr(0, 12), "0,0,10,never");
    EXPECT_EQ(nodes[34].substr(0, 14), "33,33,43,never");

    folder.Write("path.graphml", R"(<?xml version="1.0" encoding="UTF-8"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns">
  <key id="in" for="node" attr.name="entry" attr.type="double"/>
  <key id="out" for="node" attr.name="exit" attr.type="double"/>
  <key id="who" for="node" attr.name="name" attr.type="string"/>
  <graph edgedefault="undirected">
    <node id="n0"><data key="in">0</data><data key="out">100</data><data key="who">a</data></node>
    <node id="n1"><data key="in">50</data><data key="out">40</data><data key="who">b</data></node>
    <node id="n2"><data key="in">12.5</data><data key="out">75</data><data key="who">c</data></node>
    <edge source="n0" target="n1"/><edge source="n1" target="n2"/>
  </graph>
</graphml>
)");
    const test::Outcome path = Run({ "--graph-file", "path.graphml", "--entry-from", "entry", "--exit-from", "exit", "--seeds", "nodes:a", "--nodes", "p.csv" });
    ASSERT_EQ(path.status, 0) << path.err;
    EXPECT_EQ(test::Lines(test::ReadFile(folder.Path() / "p.csv"))[1].substr(0, 11), "0,a,0,100,1");
    EXPECT_EQ(test::Lines(test::ReadFile(folder.Path() / "p.csv"))[2].substr(0, 14), "1,b,50,never,1");
    EXPECT_EQ(test::Lines(test::ReadFile(folder.Path() / "p.csv"))[3].substr(0, 12), "2,c,12.5,75,");

    // By hand: a holds b in (half of b's two neighbours); c would need b but
    // leaves once all it sees take part (its exit 75 % ≤ 100 %), so it stays
    // out: 2 of 3. A scan over the file's own thresholds says the same.
    const nlohmann::json pathLevels = Json({ "--graph-file", "path.graphml", "--entry-from", "entry", "--exit-from", "exit", "--seeds", "nodes:a" })["runs"][0]["levels"];
    EXPECT_EQ(pathLevels, (nlohmann::json { 100.0 / 3, 200.0 / 3, 200.0 / 3 }));
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph-file", "path.graphml", "--entry-from", "entry", "--exit-from", "exit", "--seeds", "nodes:a", "--start", "random:S", "--vary", "S=0:0:1",
            "--repeats", "3", "--seed", "1", "--format", "json" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    const nlohmann::json scanned = nlohmann::json::parse(scan.out);
    EXPECT_EQ(scanned["meta"]["entry"], "property:entry");
    EXPECT_EQ(scanned["meta"]["exit"], "property:exit");
    EXPECT_EQ(scanned["rows"][0]["mean"], 200.0 / 3);

    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        { { "--graph-file", "path.graphml", "--entry-from", "name" }, "the vertex attribute 'name' holds text, not numbers a node can take as a threshold" },
        { { "--graph-file", karate, "--entry-from", "nothing" }, "no vertex property 'nothing' (it has name, threshold)" },
        { { "--graph", "ring:10,1", "--entry-from", "entry" }, "--entry-from: reads the thresholds from a graph file's nodes: give --graph-file" },
        { { "--graph-file", "path.graphml", "--entry", "const:5", "--entry-from", "entry" }, "--entry-from: give --entry or --entry-from, not both" },
    };
    for (const Case& c : cases) {
        const test::Outcome refused = Run(c.arguments);
        EXPECT_NE(refused.status, 0);
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
    }
}

TEST_F(Cascade, AFamilysGraphIsWrittenOutAndRunsAgainTheSame)
{
    // The graph of a run written as GraphML, with every node: the same
    // thresholds, seeds and run come back from it as a graph file.
    const std::vector<std::string> rule { "--entry", "normal:30,10", "--crowd", "quantile", "--seeds", "count:2", "--seed", "4" };
    auto family = rule;
    family.insert(family.end(), { "--graph", "er:300,3", "--graph-out", "g.graphml" });
    const nlohmann::json made = Json(family);
    auto again = rule;
    again.insert(again.end(), { "--graph-file", "g.graphml" });
    const nlohmann::json read = Json(again);
    EXPECT_EQ(read["meta"]["nodes"], made["meta"]["nodes"]);
    EXPECT_EQ(read["meta"]["edges"], made["meta"]["edges"]);
    EXPECT_EQ(read["runs"][0]["levels"], made["runs"][0]["levels"]);
    const std::string graphml = test::ReadFile(folder.Path() / "g.graphml");
    EXPECT_NE(graphml.find("<data key=\"entry\">"), std::string::npos);
    // As an edge list: every tie, the nodes without ties left out (said in
    // its first line), read back to as many ties.
    auto list = family;
    list.back() = "g.txt";
    Json(list);
    const std::string text = test::ReadFile(folder.Path() / "g.txt");
    EXPECT_TRUE(text.starts_with("# 300 nodes, " + made["meta"]["edges"].dump() + " ties; nodes without ties are not listed\n")) << text.substr(0, 80);
    EXPECT_EQ(Json({ "--graph-file", "g.txt", "--entry", "const:18" })["meta"]["edges"], made["meta"]["edges"]);
    // Not over an existing file without --force, one run only, and names
    // an edge list cannot hold are refused before any run.
    EXPECT_EQ(Run(family).status, 1);
    auto twice = family;
    twice.insert(twice.end(), { "--runs", "2", "--force" });
    EXPECT_EQ(Run(twice).status, 2);
    folder.Write("blank.graphml", "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"><key id=\"name\" for=\"node\" attr.name=\"name\" "
                                  "attr.type=\"string\"/><graph edgedefault=\"undirected\"><node id=\"a\"><data key=\"name\">ann lee</data></node>"
                                  "<node id=\"b\"><data key=\"name\">bo</data></node><edge source=\"a\" target=\"b\"/></graph></graphml>\n");
    const test::Outcome blank = Run({ "--graph-file", "blank.graphml", "--entry", "const:18", "--graph-out", "blank.txt" });
    EXPECT_EQ(blank.status, 1);
    EXPECT_TRUE(blank.out.empty()) << blank.out;
    EXPECT_NE(blank.err.find("cannot stand in an edge list: write GraphML"), std::string::npos) << blank.err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "blank.txt"));
}

TEST_F(Cascade, BadGraphsAreRefusedClearly)
{
    folder.Write("one.txt", "a b\nc\n");
    folder.Write("none.txt", "# nothing\n");
    folder.Write("binary.txt", std::string("a b\n\x01\x02\xff\n", 8));
    folder.Write("bad.graphml", "junk");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        { { "--graph-file", "one.txt", "--entry", "const:1" }, 1, "one.txt: line 2: one name" },
        { { "--graph-file", "none.txt", "--entry", "const:1" }, 1, "none.txt: no edges" },
        { { "--graph-file", "binary.txt", "--entry", "const:1" }, 1, "binary.txt: line 2: bytes that are no text" },
        { { "--graph-file", "bad.graphml", "--entry", "const:1" }, 1, "bad.graphml: not a readable GraphML file" },
        { { "--graph-file", "missing.txt", "--entry", "const:1" }, 1, "missing.txt: cannot read the file" },
        { { "--graph", "regular:11,3", "--entry", "const:1" }, 2, "N·K must be even" },
        { { "--graph", "ring:10,5", "--entry", "const:1" }, 2, "2R below N" },
        { { "--graph", "ws:100,2,1.5", "--entry", "const:1" }, 2, "P must be from 0 to 1" },
        { { "--graph", "er:100,100", "--entry", "const:1" }, 2, "Z must be from 0 to N - 1" },
        { { "--graph", "er:5000000000,2", "--entry", "const:1" }, 2, "number of nodes" },
        { { "--graph", "er:10,2", "--entry", "const:1", "--seeds", "count:11" }, 1, "only 10 nodes" },
        { { "--graph", "er:10,2" }, 2, "entry thresholds are needed" },
        { { "--graph", "er:10,2", "--entry", "const:1", "--plot", "-" }, 2, "must be a name ending in .png, not '-'" },
        { { "--graph", "er:10,2", "--entry", "const:1", "--nodes", "n.png", "--plot", "./n.png", "--force" }, 2, "names the file --nodes writes too" },
        // Numbers whose products overflow 64 bits: a clear refusal, no
        // undefined arithmetic on the way.
        { { "--graph", "regular:4294967294,4294967293", "--entry", "const:18" }, 1, "needs about 17592186044416 MB" },
        { { "--graph", "ring:4294967294,2147483646", "--entry", "const:18" }, 1, "needs about 17592186044416 MB" },
        { { "--graph", "er:10,2", "--entry", "const:1", "--plot", "one.txt" }, 2, "a name ending in .png" },
        // Valid, but more than any machine holds: refused before it is built.
        { { "--graph", "er:4000000000,1000", "--entry", "const:1" }, 1, "the graph er:4000000000,1000 needs about" },
    };
    for (const Case& c : cases) {
        const test::Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.message;
    }
}

TEST_F(Cascade, WhatIsNoGraphFileIsRefusedWhereItShows)
{
    // Nothing here may block, grow without bound or read gigabytes before
    // it says no: a device, a pipe, a folder, sparse gigabytes of NUL, a
    // line without end, a header declaring more vertices than ids hold.
    std::error_code error;
    std::filesystem::resize_file(folder.Write("nul.txt", ""), 2ULL << 30, error);
    std::filesystem::resize_file(folder.Write("after.txt", "a b\n"), 1ULL << 40, error);
    if (error)
        GTEST_SKIP() << "no sparse files here: " << error.message();
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "zero.txt");
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.gml").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path() / "folder.net");
    folder.Write("long.txt", "a " + std::string(2 << 20, 'b') + "\n");
    folder.Write("many.net", "*Vertices 5000000000\n*Edges\n1 2\n");
    folder.Write("broken.gml", "graph [\n node [ id 0 ]\n node [ id 1 ]\n edge [ source 0 target ]\n]\n");
    const std::pair<const char*, const char*> cases[] = {
        { "nul.txt", "nul.txt: line 1: bytes that are no text" },
        { "after.txt", "after.txt: line 2: bytes that are no text" },
        { "zero.txt", "zero.txt: is not a regular file" },
        { "pipe.txt", "pipe.txt: is not a regular file" },
        { "pipe.gml", "pipe.gml: is not a regular file" },
        { "folder.net", "folder.net: is a folder" },
        { "long.txt", "long.txt: line 1: a line longer than 1 MB" },
        { "many.net", "many.net: line 1: declares more vertices than 32-bit ids hold" },
        { "broken.gml", "broken.gml: not a readable GML file (Parse error in GML file, line 4" },
    };
    for (const auto& [name, message] : cases) {
        const test::Outcome run = Run({ "--graph-file", name, "--entry", "const:1" });
        EXPECT_EQ(run.status, 1) << name << ": " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << name;
    }
}

TEST_F(Cascade, NamesWithCommasQuotesAndLineBreaksReadBack)
{
    // GraphML names with a comma, quotes and a line break: the nodes' CSV
    // quotes them (RFC 4180), and --seeds takes a quoted name.
    folder.Write("g.graphml", "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">"
                              "<key id=\"n\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/><graph edgedefault=\"undirected\">"
                              "<node id=\"a\"><data key=\"n\">smith,ann &quot;bob&quot;</data></node><node id=\"b\"><data key=\"n\">two\nlines</data></node>"
                              "<node id=\"c\"><data key=\"n\">c</data></node><edge source=\"a\" target=\"b\"/><edge source=\"b\" target=\"c\"/></graph></graphml>\n");
    const test::Outcome run = Run({ "--graph-file", "g.graphml", "--entry", "const:50", "--seeds", "nodes:\"smith,ann \"\"bob\"\"\"", "--nodes", "nodes.csv" });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile(folder.Path() / "nodes.csv"), "node,name,entry,exit,state,first_step\n0,\"smith,ann \"\"bob\"\"\",50,never,1,0\n1,\"two\nlines\",50,never,1,1\n2,c,50,never,1,2\n");
    const std::pair<const char*, const char*> mistakes[] = {
        { "nodes:\"smith", "without its closing quote" },
        { "nodes:\"c\"x", "a comma must follow the quoted name" },
        { "nodes:\"smith\"", "no node named 'smith'" },
    };
    for (const auto& [seeds, message] : mistakes) {
        const test::Outcome bad = Run({ "--graph-file", "g.graphml", "--entry", "const:50", "--seeds", seeds });
        EXPECT_EQ(bad.status, 1) << seeds;
        EXPECT_NE(bad.err.find(message), std::string::npos) << bad.err;
    }
}

TEST_F(Cascade, EquilibriaSetTheNetworkBesideTheSamePeopleWellMixed)
{
    // A ring where each node needs half of its four neighbours: the well-mixed
    // crowd tips only from 50 %, but a block of four seeds goes round the ring.
    const test::Outcome run = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "equilibria", "--graph", "ring:1000,2", "--entry", "const:50", "--seeds", "nodes:0-3", "--format", "json" });
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["tipping_boundaries"], nlohmann::json::array({ 50 }));
    EXPECT_EQ(json["network"]["final"], 100);
    EXPECT_EQ(json["network"]["well_mixed_final"], 0);
    EXPECT_EQ(json["meta"]["graph"], "ring:1000,2");
    // The text report ends with the sentence; a data file and a graph at once
    // is a usage mistake, as is a network option without a graph.
    const auto lines = test::Lines(test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "equilibria", "--graph", "ring:1000,2", "--entry", "const:50", "--seeds", "nodes:0-3" })
                                       .out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("network\ton the graph the run from nodes:0-3 (0.4 % of nodes) ends at 100 %")) << lines.back();
    EXPECT_EQ(test::RunProgram(folder.Path(), TOLVANE_CLI, { "equilibria", "--graph", "ring:100,2", "--entry", "const:50", "--file", "x.txt" }).status, 2);
    EXPECT_EQ(test::RunProgram(folder.Path(), TOLVANE_CLI, { "equilibria", "--entry", "const:50" }).status, 2);
}

TEST_F(Cascade, AScanOverGraphsShowsTheWindowTheSameOnAnyThreadsAndShards)
{
    // One adopter, 18 %: global cascades are common at mean degree 3 and
    // rare at 8, where the theory says none are possible.
    const std::vector<std::string> base { "scan", "--graph", "er:2000,Z", "--entry0", "const:18", "--seeds", "count:1", "--vary", "Z=3:8:5",
        "--repeats", "60", "--seed", "4", "--theory", "--format", "csv", "--no-header" };
    auto run = [&](std::vector<std::string> extra) {
        auto arguments = base;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const test::Outcome outcome = test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out;
    };
    const std::string one = run({ "--threads", "1" });
    EXPECT_EQ(run({ "--threads", "2" }), one);
    const std::string merged = run({ "--shard", "0/2" }) + run({ "--shard", "1/2" });
    EXPECT_EQ(merged, one);
    const auto rows = test::Lines(one);
    ASSERT_EQ(rows.size(), 2u);
    auto field = [](const std::string& row, int index) {
        std::string_view rest(row);
        for (int i = 0; i < index; ++i)
            rest = rest.substr(rest.find(',') + 1);
        return std::stod(std::string(rest.substr(0, rest.find(','))));
    };
    // value,crowds,mean,min,q25,median,q75,max,share_above_half,share_global,theory_possible,theory_condition,theory_final
    EXPECT_GT(field(rows[0], 9), 0.5);
    EXPECT_EQ(field(rows[0], 10), 1);
    EXPECT_LT(field(rows[1], 9), 0.1);
    EXPECT_EQ(field(rows[1], 10), 0);
    // The cascades that go global end near the theory's size.
    EXPECT_NEAR(field(rows[0], 7), field(rows[0], 12), 3);
}

TEST_F(Cascade, AScanOverGraphsTakesTheRunsStartSeedsAndSteps)
{
    // Each row: the scan's own options, and the final levels every
    // realisation must end at (min and max), or the message it is refused
    // with.
    struct Case {
        std::vector<std::string> options;
        double low, high;
        std::string refusal;
    };
    const std::vector<Case> cases {
        // Half the nodes in at step 0 and no step taken: exactly half.
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--exit0", "const:90", "--seeds", "count:0", "--start", "random:0.5", "--steps", "0" }, 50, 50, "" },
        // Node 0 held, one step: it and its two neighbours, 1.5 %.
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--seeds", "nodes:0", "--steps", "1" }, 1.5, 1.5, "" },
        // Until settled: the ring fills from node 0.
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--seeds", "nodes:0" }, 100, 100, "" },
        // An exit below the entry never comes: the ring fills and stays full.
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--exit0", "const:40", "--seeds", "nodes:0" }, 100, 100, "" },
        // At most 10 steps to settle: 21 nodes.
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--seeds", "nodes:0", "--settle-limit", "10" }, 10.5, 10.5, "" },
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--seeds", "nodes:0,200" }, 0, 0, "200" },
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--seeds", "nodes:0", "--steps", "3", "--settle-limit", "5" }, 0, 0, "not both" },
        { { "--graph", "ring:200,R", "--entry0", "const:50", "--start", "count:3" }, 0, 0, "random:FRACTION" },
        { { "--members", "M", "--entry0", "uniform:0,99", "--start", "random:0.5" }, 0, 0, "--graph" },
        { { "--members", "M", "--entry0", "uniform:0,99", "--steps", "4" }, 0, 0, "--graph" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments { "scan", "--vary", c.options[0] == "--members" ? "M=100:100:1" : "R=1:1:1", "--repeats", "3", "--seed", "2",
            "--format", "csv", "--no-header" };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const test::Outcome outcome = test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
        std::string shown;
        for (const std::string& option : c.options)
            shown += option + " ";
        if (!c.refusal.empty()) {
            EXPECT_EQ(outcome.status, 2) << shown;
            EXPECT_NE(outcome.err.find(c.refusal), std::string::npos) << shown << ": " << outcome.err;
            continue;
        }
        ASSERT_EQ(outcome.status, 0) << shown << ": " << outcome.err;
        // value,crowds,mean,min,q25,median,q75,max,...
        std::vector<std::string> fields;
        std::stringstream row(test::Lines(outcome.out).at(0));
        for (std::string field; std::getline(row, field, ',');)
            fields.push_back(field);
        EXPECT_EQ(std::stod(fields[3]), c.low) << shown;
        EXPECT_EQ(std::stod(fields[7]), c.high) << shown;
    }
}

TEST_F(Cascade, AValuesNetworksAreTheSameInAnyGrid)
{
    // Z = 3 alone and inside a grid from 0.5: the same networks, so the
    // same row (common random numbers for comparing scans value by value).
    const auto row = [&](const std::string& grid) {
        const test::Outcome outcome = test::RunProgram(folder.Path(), TOLVANE_CLI,
            { "scan", "--graph", "er:300,Z", "--entry0", "const:18", "--seeds", "count:1", "--vary", grid, "--repeats", "40", "--seed", "1", "--format", "csv",
                "--no-header" });
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        for (const std::string& line : test::Lines(outcome.out))
            if (line.rfind("3,", 0) == 0)
                return line;
        return std::string("no row for 3 in ") + outcome.out;
    };
    const std::string alone = row("Z=3:3:1");
    EXPECT_EQ(row("Z=0.5:10:0.5"), alone);
    EXPECT_EQ(row("Z=1:5:2"), alone);
}

TEST_F(Cascade, AGlobalCascadeIsCountedBeyondItsSeeds)
{
    // Each row: graph, entry, seeds; the share of global cascades; whether
    // the small-graph note comes.
    struct Case {
        const char* graph;
        const char* entry;
        const char* seeds;
        double shareGlobal;
        bool note;
    };
    const std::vector<Case> cases {
        // One seed of 50 is 2 % of the nodes, yet nobody joins it: no cascade.
        { "ring:50,R", "const:100", "count:1", 0, true },
        // One neighbour of two is enough: everyone joins.
        { "ring:50,R", "const:50", "count:1", 1, true },
        // Ten seeds of 1,000 (1 %) alone: no cascade, and no note.
        { "ring:1000,R", "const:100", "count:10", 0, false },
        { "ring:1000,R", "const:50", "count:1", 1, false },
    };
    for (const Case& c : cases) {
        const test::Outcome outcome = test::RunProgram(folder.Path(), TOLVANE_CLI,
            { "scan", "--graph", c.graph, "--vary", "R=1:1:1", "--entry0", c.entry, "--seeds", c.seeds, "--repeats", "4", "--seed", "1", "--format", "csv",
                "--no-header" });
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::string row = test::Lines(outcome.out).at(0);
        EXPECT_EQ(std::stod(row.substr(row.rfind(',') + 1)), c.shareGlobal) << c.graph << " " << c.entry << ": " << row;
        EXPECT_EQ(outcome.err.find("a handful of nodes") != std::string::npos, c.note) << c.graph << ": " << outcome.err;
    }
}

TEST_F(Cascade, AScanGivesTheTheoryWhereItApplies)
{
    // The theory's columns for every random family the theory command
    // takes, the same numbers as `theory` prints; refused where the theory
    // does not describe the runs.
    const std::pair<const char*, const char*> families[] = { { "er:2000,Z", "poisson:3" }, { "regular:2000,Z", "regular:3" },
        { "config:2000,powerlaw:2.5,Z,50", "powerlaw:2.5,3,50" } };
    for (const auto& [graph, degrees] : families) {
        const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI,
            { "scan", "--graph", graph, "--vary", "Z=3:3:1", "--entry0", "const:18", "--seeds", "count:1", "--repeats", "2", "--seed", "1", "--theory", "--format",
                "json" });
        ASSERT_EQ(scan.status, 0) << graph << ": " << scan.err;
        const auto row = nlohmann::json::parse(scan.out)["rows"][0]["theory"];
        const test::Outcome theory = test::RunProgram(folder.Path(), TOLVANE_CLI, { "theory", "--entry", "const:18", "--degrees", degrees, "--format", "json" });
        ASSERT_EQ(theory.status, 0) << theory.err;
        const auto expected = nlohmann::json::parse(theory.out);
        EXPECT_EQ(row["condition"], expected["condition"]) << graph;
        EXPECT_EQ(row["final"], expected["final"]) << graph;
        // The text gives the same numbers, every digit of them.
        const test::Outcome text = test::RunProgram(folder.Path(), TOLVANE_CLI, { "theory", "--entry", "const:18", "--degrees", degrees });
        ASSERT_EQ(text.status, 0) << text.err;
        for (const char* name : { "condition", "final" }) {
            const auto at = text.out.find(std::string(name) + "\t");
            ASSERT_NE(at, std::string::npos) << text.out;
            EXPECT_EQ(std::strtod(text.out.c_str() + at + std::strlen(name) + 1, nullptr), expected[name].get<double>()) << name << " in " << text.out;
        }
    }
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        { { "--graph", "ring:200,Z" }, "--theory is for random graphs" },
        { { "--graph", "er:200,Z", "--exit0", "const:50" }, "no exits" },
        { { "--graph", "er:200,Z", "--start", "random:0.1" }, "no --start" },
    };
    for (const auto& [options, message] : refused) {
        std::vector<std::string> arguments { "scan", "--vary", "Z=3:3:1", "--entry0", "const:18", "--repeats", "2", "--theory" };
        arguments.insert(arguments.end(), options.begin(), options.end());
        const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
        EXPECT_EQ(scan.status, 2) << message;
        EXPECT_NE(scan.err.find(message), std::string::npos) << scan.err;
    }
}

TEST_F(Cascade, AScanOverGraphsPrintsItsNumbersAsDecimals)
{
    // Levels are node counts in percent: their mean and quartiles print as
    // the decimals they are, and grid values never in exponent form.
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph", "ws:1000,2,P", "--vary", "P=0.0005:0.001:0.0005", "--entry0", "const:50", "--seeds", "random:0.01", "--repeats", "40", "--seed", "3",
            "--format", "csv" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto lines = test::Lines(scan.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "value,networks,mean,min,q25,median,q75,max,share_above_half,share_global");
    EXPECT_EQ(lines[1].substr(0, 7), "0.0005,");
    for (std::size_t row = 1; row < lines.size(); ++row) {
        std::stringstream fields(lines[row]);
        for (std::string field; std::getline(fields, field, ',');) {
            // A level of 1,000 nodes has at most one place; the mean of 40
            // such, a quartile between two, a share of 40 a few more: never
            // the 15 digits of a sum's rounding errors.
            const auto point = field.find('.');
            EXPECT_TRUE(point == std::string::npos || field.size() - point - 1 <= 6) << field << " in " << lines[row];
            EXPECT_EQ(field.find('e'), std::string::npos) << field;
        }
    }
}

TEST_F(Cascade, AScanRunsOnAGraphFile)
{
    // A path of five named nodes and a triangle hung on it; seeds by name.
    folder.Write("g.txt", "# five and a triangle\nann bob\nbob cy\ncy dee\ndee eve\neve fay\nfay gus\ngus eve\n");
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph-file", "g.txt", "--vary", "T=30:70:20", "--entry0", "const:T", "--seeds", "nodes:ann", "--repeats", "3", "--seed", "1", "--format",
            "csv", "--no-header" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto rows = test::Lines(scan.out);
    ASSERT_EQ(rows.size(), 3u);
    // Each value's runs are the cascade's on the same file (the thresholds
    // are constant: every realisation is the same run).
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string entry = "const:" + std::to_string(30 + 20 * i);
        const test::Outcome run = Run({ "--graph-file", "g.txt", "--entry", entry, "--seeds", "nodes:ann" });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string last = test::Lines(run.out).back();
        const std::string final = last.substr(8, last.find(' ', 8) - 8);  // "# final X % …"
        EXPECT_EQ(rows[i].substr(0, rows[i].find(',', rows[i].find(',') + 1)), std::to_string(30 + 20 * i) + ",3") << rows[i];
        EXPECT_NE(rows[i].find("," + final + "," + final + ","), std::string::npos) << entry << ": " << rows[i] << " against " << last;
    }
    // The seed share varied, with the theory of the file's own degrees.
    const test::Outcome share = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph-file", "g.txt", "--vary", "F=0.2:0.4:0.2", "--entry0", "const:50", "--seeds", "random:F", "--repeats", "4", "--theory", "--format",
            "json" });
    ASSERT_EQ(share.status, 0) << share.err;
    const auto json = nlohmann::json::parse(share.out);
    EXPECT_EQ(json["meta"]["graph"], "g.txt");
    EXPECT_EQ(json["meta"]["seeds"], "random:F");
    ASSERT_EQ(json["rows"].size(), 2u);
    EXPECT_TRUE(json["rows"][0]["theory"]["final"].is_number());
    // Mistakes: a name the file lacks, both kinds of graph.
    const test::Outcome missing = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph-file", "g.txt", "--vary", "T=30:30:1", "--entry0", "const:T", "--seeds", "nodes:zed", "--repeats", "1" });
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("zed"), std::string::npos) << missing.err;
    const test::Outcome both = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph", "er:10,T", "--graph-file", "g.txt", "--vary", "T=3:3:1", "--entry0", "const:18", "--repeats", "1" });
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("not both"), std::string::npos) << both.err;
}

TEST_F(Cascade, AGraphFileIsKeptInACacheOnlyWhereAsked)
{
    folder.Write("g.txt", "ann bob\nbob cy\ncy dee\ndee ann\nann cy\n");
    const std::vector<std::string> run { "--graph-file", "g.txt", "--entry", "const:40", "--seeds", "nodes:ann" };
    const test::Outcome plain = Run(run);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "g.txt.tolvane-cache"));

    auto cached = run;
    cached.push_back("--graph-cache");
    const test::Outcome first = Run(cached);
    const test::Outcome second = Run(cached);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(first.err.find("note: its cache g.txt.tolvane-cache written"), std::string::npos) << first.err;
    EXPECT_NE(second.err.find("note: read from its cache g.txt.tolvane-cache"), std::string::npos) << second.err;
    EXPECT_EQ(first.out, plain.out);
    EXPECT_EQ(second.out, plain.out);
    // A scan reads the same cache.
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI,
        { "scan", "--graph-file", "g.txt", "--graph-cache", "--vary", "T=40:40:1", "--entry0", "const:T", "--seeds", "nodes:ann", "--repeats", "1" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    EXPECT_NE(scan.err.find("read from its cache"), std::string::npos) << scan.err;
    // Only a graph file has a cache.
    const test::Outcome family = Run({ "--graph", "ring:10,1", "--entry", "const:40", "--graph-cache" });
    EXPECT_EQ(family.status, 2);
    EXPECT_NE(family.err.find("--graph-cache"), std::string::npos) << family.err;
}

TEST_F(Cascade, GraphFilesAsOtherProgramsWriteThem)
{
    // The karate club as networkx writes it in Pajek (bare labels, vertex
    // attributes), GML and GraphML, and as igraph writes them (names as a
    // GML `name`, GraphML data beside the nodes' own ids): the same 34 named
    // nodes and 78 ties, so the same run from the same member.
    std::string first;
    for (const char* name : { "karate.net", "karate.gml", "karate.graphml", "karate-igraph.net", "karate-igraph.gml", "karate-igraph.graphml" }) {
        const std::string path = std::string(TOLVANE_TEST_GRAPHS) + "/" + name;
        const auto run = Json({ "--graph-file", path, "--entry", "const:30", "--seeds", "nodes:m0,m33", "--seed", "1" });
        EXPECT_EQ(run["meta"]["nodes"], 34) << name;
        EXPECT_EQ(run["meta"]["edges"], 78) << name;
        const std::string levels = run["runs"][0]["levels"].dump();
        if (first.empty())
            first = levels;
        EXPECT_EQ(levels, first) << name;
    }
    // Pajek's own forms: a project's partition after the network, lists of
    // ties, arcs beside edges (an edge then goes both ways), comments; and
    // its mistakes, each with its line.
    folder.Write("p.net", "% a comment\n*Network n\n*Vertices 4\n1 \"a b\" 0.1 0.2 0.0 ic Red\n2 c\n*Edgeslist\n1 2 3\n*Arcs\n4 1 2.5\n"
                          "*Partition p\n*Vertices 4\n1\n1\n2\n2\n");
    const test::Outcome run = Run({ "--graph-file", "p.net", "--entry", "const:1", "--seeds", "nodes:\"a b\"", "--nodes", "nodes.csv" });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile(folder.Path() / "nodes.csv"),
        "node,name,entry,exit,state,first_step\n0,a b,1,never,1,0\n1,c,1,never,1,1\n2,3,1,never,1,1\n3,4,1,never,0,\n");
    const std::pair<const char*, const char*> mistakes[] = {
        { "*Vertices 3\n1 x\n*Arcs\n1 2\n2 4\n", "line 5: '4' is no vertex of 1 … 3" },
        { "*Vertices 3\n1 \"x\n", "line 2: a quoted label without its closing quote" },
        { "1 2\n", "line 1: a line before *Vertices" },
        { "*Edges\n1 2\n", "line 1: edges before *Vertices" },
        { "*Vertices 2\n*Matrix\n0 1\n1 0\n", "line 2: a *Matrix section is not read" },
        { "*Vertices 3\n*Edges\n1\n", "line 3: one vertex; a tie is two" },
    };
    for (const auto& [text, message] : mistakes) {
        folder.Write("m.net", text);
        const test::Outcome bad = Run({ "--graph-file", "m.net", "--entry", "const:1" });
        EXPECT_EQ(bad.status, 1) << text;
        EXPECT_NE(bad.err.find(message), std::string::npos) << text << " → " << bad.err;
    }
}

}
}
