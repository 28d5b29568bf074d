#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "graph/NetworkScan.h"
#include "graph/NodeChoice.h"
#include "graph/NodeTable.h"

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

namespace tolvane::graph {
namespace {

// The text must be a valid family, because the parsed value is dereferenced whatever the check
// above it reports; texts meant to be refused go to ParseFamily directly.
Adjacency Build(const char* text, std::uint64_t seed)
{
    const FamilyText family = ParseFamily(text);
    EXPECT_TRUE(family.family) << family.problem;
    return BuildFamily(*family.family, seed);
}

// An undirected tie has two ends and adds one to the degree of both its nodes, so ends over nodes
// is the mean degree. The cast comes before the division to keep the fraction.
double MeanDegree(const Adjacency& graph)
{
    return static_cast<double>(graph.EdgeEnds()) / graph.Nodes();
}

TEST(Families, TheSameSeedGivesTheSameGraph)
{
    for (const char* family : { "er:3000,4", "regular:1000,4", "ws:1000,3,0.2", "ba:1000,2", "config:1000,poisson:5", "config:1000,powerlaw:2.5,2,50" }) {
        const Adjacency a = Build(family, 7), b = Build(family, 7), c = Build(family, 8);
        EXPECT_EQ(a.offsets, b.offsets) << family;
        EXPECT_EQ(a.seenBy, b.seenBy) << family;
        // Only the neighbours are compared across seeds: in the regular family each node has 4 of
        // them, so its offsets run 0, 4, 8 and so on under both seeds.
        EXPECT_NE(a.seenBy, c.seenBy) << family;
    }
}

TEST(Families, DegreesAreWhatTheNumbersSay)
{
    const Adjacency ring = Build("ring:50,3", 1);
    for (std::uint32_t v = 0; v < 50; ++v)
        EXPECT_EQ(ring.Degree(v), 6u);
    const Adjacency regular = Build("regular:1000,4", 1);
    for (std::uint32_t v = 0; v < 1000; ++v)
        EXPECT_EQ(regular.Degree(v), 4u);
    EXPECT_NEAR(MeanDegree(Build("er:20000,4", 3)), 4, 0.1);
    EXPECT_NEAR(MeanDegree(Build("er:2000,10.5", 3)), 10.5, 0.3);
    EXPECT_NEAR(MeanDegree(Build("ba:5000,3", 3)), 6, 0.05);
    EXPECT_NEAR(MeanDegree(Build("config:20000,poisson:4", 3)), 4, 0.1);
    // Rewiring keeps the number of ties but for the few drawn twice.
    EXPECT_NEAR(MeanDegree(Build("ws:5000,2,0.3", 3)), 4, 0.01);
    EXPECT_EQ(Build("er:10,0", 1).EdgeEnds(), 0u);
    // A mean degree so small that the gaps between ties pass any integer:
    // no tie at all, whatever the seed (once a crash, and an overflow).
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        EXPECT_EQ(Build("er:1000,1e-20", seed).EdgeEnds(), 0u);
        EXPECT_EQ(Build("er:122,1e-320", seed).EdgeEnds(), 0u);
    }
    EXPECT_EQ(Build("er:10,9", 1).EdgeEnds(), 90u);  // complete
}

TEST(Families, ImpossibleNumbersAreNamed)
{
    // Several cases sit right at a limit: 11 nodes of degree 3 would need 33 ends, which cannot
    // pair up into ties, and a ring of 10 with R = 5 has 2R = 10, not below 10.
    const std::pair<const char*, const char*> cases[] = {
        { "er:10", "takes 2 numbers" },
        { "er:10,x", "is no number" },
        { "tree:10,2", "unknown graph family" },
        { "regular:10,10", "K must be a whole number below N" },
        { "regular:11,3", "N·K must be even" },
        { "ring:10,5", "2R below N" },
        { "ws:10,2,-0.1", "P must be from 0 to 1" },
        { "ba:10,0", "M must be a whole number" },
        { "er:10.5,2", "number of nodes" },
        { "er:0,0", "number of nodes" },
        { "config:10,poisson:12", "Z must be from 0 to N - 1" },
        { "config:10,powerlaw:2,5,3", "KMIN <= KMAX < N" },
        { "config:10,binomial:3", "poisson:Z or powerlaw" },
    };
    for (const auto& [text, problem] : cases) {
        const FamilyText family = ParseFamily(text);
        EXPECT_FALSE(family.family) << text;
        EXPECT_NE(family.problem.find(problem), std::string::npos) << text << ": " << family.problem;
    }
}

TEST(GraphFiles, EveryFormatReadsToTheSameTriangle)
{
    test::TempDir folder;
    folder.Write("t.txt", "# a triangle\nx y\ny z  # and a comment\nz x\n");
    folder.Write("t.gml", "graph [\n directed 0\n node [ id 0 label \"x\" ]\n node [ id 1 label \"y\" ]\n node [ id 2 label \"z\" ]\n"
                          " edge [ source 0 target 1 ]\n edge [ source 1 target 2 ]\n edge [ source 2 target 0 ]\n]\n");
    folder.Write("t.graphml", "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
                              "<graph edgedefault=\"undirected\"><node id=\"x\"/><node id=\"y\"/><node id=\"z\"/>\n"
                              "<edge source=\"x\" target=\"y\"/><edge source=\"y\" target=\"z\"/><edge source=\"z\" target=\"x\"/></graph></graphml>\n");
    folder.Write("t.net", "*Vertices 3\n1 \"x\"\n2 \"y\"\n3 \"z\"\n*Edges\n1 2\n2 3\n3 1\n");
    // As researchers download them: CSV with a header (the ends named, any
    // column order), commas without one, KONECT's "%" comments and extra
    // columns, SNAP's tabs and "#" header; and formats under names that do
    // not tell them, known by their content.
    folder.Write("t.csv", "weight,Source,Target\n1,x,y\n2,y,z\n3,z,x\n");
    // The blank after a comma and the quotes around a name belong to the notation, so "y, z" and
    // "\"z\",x" must both yield plain z.
    folder.Write("commas.edges", "x,y\ny, z\n\"z\",x\n");
    folder.Write("konect.tsv", "% sym unweighted\n% 3 3\nx y 1 1000\ny z 1 1001\nz\tx\n");
    folder.Write("snap.txt", "# Undirected graph\n# FromNodeId\tToNodeId\nx\ty\ny\tz\nz\tx\n");
    folder.Write("graphml.data", test::ReadFile(folder.Path() / "t.graphml"));
    folder.Write("gml.data", "Creator \"a program\"\n" + test::ReadFile(folder.Path() / "t.gml"));
    folder.Write("pajek.data", "% written by hand\n" + test::ReadFile(folder.Path() / "t.net"));
    for (const char* name : { "t.txt", "t.gml", "t.graphml", "t.net", "t.csv", "commas.edges", "konect.tsv", "snap.txt", "graphml.data", "gml.data", "pajek.data" }) {
        const GraphFile file = ReadGraphFile((folder.Path() / name).string(), false);
        EXPECT_EQ(file.names, (std::vector<std::string> { "x", "y", "z" })) << name;
        EXPECT_EQ(file.graph.Edges(), 3u) << name;
        for (std::uint32_t v = 0; v < 3; ++v)
            EXPECT_EQ(file.graph.Degree(v), 2u) << name;
    }
    // Directed: x → y means y sees x.
    const GraphFile directed = ReadGraphFile((folder.Path() / "t.txt").string(), true);
    EXPECT_TRUE(directed.graph.directed);
    // Degree counts whom a node sees. In the directed triangle y sees only x, so it has 1 where
    // the undirected reading gives 2.
    EXPECT_EQ(directed.graph.Degree(1), 1u);
}

TEST(Families, NumbersBeyond64BitsSaturateTheEstimate)
{
    // Valid families whose byte counts overflow 64 bits: the estimate is
    // the largest count there is, never a wrapped-around small one.
    for (const char* text : { "regular:4294967294,4294967293", "ring:4294967294,2147483646", "er:4294967294,4294967293" }) {
        const FamilyText family = ParseFamily(text);
        ASSERT_TRUE(family.family) << family.problem;
        // For the regular family, 4294967294 × 4294967293 ends still just fit in 64 bits; it is
        // the multiplication by the bytes each end takes that overflows.
        EXPECT_EQ(FamilyBytes(*family.family), UINT64_MAX) << text;
    }
    // A power law's estimate follows its mean degree (about 10 here), not
    // its largest degree.
    const FamilyText powerLaw = ParseFamily("config:10000000,powerlaw:2,1,9999999");
    ASSERT_TRUE(powerLaw.family);
    // With exponent 2 and degrees from 1, the mean is about 16.7 / 1.645, or 10, giving some 10^8
    // ends for 10^7 nodes. Counting the largest degree for each node would give about 10^14 ends,
    // far over this bound.
    EXPECT_LT(FamilyBytes(*powerLaw.family), 6ULL << 30);
    EXPECT_GT(FamilyBytes(*powerLaw.family), 2ULL << 30);
}

TEST(Families, MakingAGraphStopsWhenAskedTo)
{
    // A graph of millions of nodes made here, stopped a moment after it
    // began; one igraph makes is not begun once stopped.
    for (const char* text : { "er:20000000,8", "ws:20000000,4,0.1", "config:20000000,poisson:8" }) {
        // Atomic because the stopper thread sets it while the build reads it, and declared before
        // the thread that refers to it.
        std::atomic<bool> stop { false };
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stop = true;
        });
        // The graph must take longer than the stopper's 50 ms to make, or nothing is thrown and
        // the test fails.
        EXPECT_THROW(BuildFamily(*ParseFamily(text).family, 1, &stop), GraphWorkStopped) << text;
        // EXPECT_THROW does not leave the loop body on failure, so the join is reached; destroying
        // a thread still joinable would end the program.
        stopper.join();
    }
    const std::atomic<bool> stopped { true };
    EXPECT_THROW(BuildFamily(*ParseFamily("regular:4000000,8").family, 1, &stopped), GraphWorkStopped);
}

TEST(GraphFiles, ReadInPiecesWhateverTheLinesAndMarks)
{
    // More than one piece of reading, a name across a piece's end, Windows
    // line ends, a byte-order mark that is no part of the first name, and a
    // last line without its line break.
    std::string text = "\xEF\xBB\xBF"
                       "a b\r\n";
    for (int i = 0; text.size() < 700000; ++i)
        text += "n" + std::to_string(i) + " n" + std::to_string(i + 1) + "\r\n";
    text += "b a_last";
    test::TempDir folder;
    const auto path = folder.Write("big.txt", text).string();
    std::atomic<std::int64_t> bytes { 0 };
    const GraphFile file = ReadGraphFile(path, false, { nullptr, &bytes, {} });
    EXPECT_EQ(file.names.front(), "a");
    EXPECT_EQ(file.names.back(), "a_last");
    EXPECT_EQ(bytes.load(), static_cast<std::int64_t>(text.size()));
    std::size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
    EXPECT_EQ(file.graph.Edges(), lines);
    for (const std::string& name : file.names)
        ASSERT_EQ(name.find_first_of("\r\xEF"), std::string::npos) << name;
    // A cancelled reading stops at its next piece.
    std::atomic<bool> cancel { true };
    EXPECT_THROW(ReadGraphFile(path, false, { &cancel, nullptr, {} }), GraphWorkStopped);
    folder.Write("t.gml", "graph [\n node [ id 0 ]\n node [ id 1 ]\n edge [ source 0 target 1 ]\n]\n");
    EXPECT_THROW(ReadGraphFile((folder.Path() / "t.gml").string(), false, { &cancel, nullptr, {} }), GraphWorkStopped);
}

TEST(GraphFiles, LinesEndAlikeWithCarriageReturnsAndLineFeeds)
{
    // Line feeds, carriage return and line feed, and carriage returns alone
    // (old Mac programs) give one graph, in every line format; a file of
    // lone carriage returns larger than a piece of reading puts one at a
    // piece's end.
    std::string big;
    for (int i = 0; big.size() < 700000; ++i)
        big += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        { "ring.txt", "1 2\n2 3\n3 4\n4 5\n" },
        { "ring.csv", "source,target\n1,2\n2,3\n3,4\n4,5\n" },
        { "ring.net", "*Vertices 5\n*Edges\n1 2\n2 3\n3 4\n4 5\n" },
        { "ring.mtx", "%%MatrixMarket matrix coordinate pattern symmetric\n5 5 4\n2 1\n3 2\n4 3\n5 4\n" },
        { "big.txt", big },
    };
    test::TempDir folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const GraphFile plain = ReadGraphFile(folder.Write(std::string("lf-") + file.name, file.text).string(), false);
        for (const char* end : { "\r\n", "\r" }) {
            std::string text;
            for (char c : file.text)
                c == '\n' ? text += end : text += c;
            const GraphFile read = ReadGraphFile(folder.Write(std::string(end[1] ? "crlf-" : "cr-") + file.name, text).string(), false);
            EXPECT_EQ(read.graph.Nodes(), plain.graph.Nodes());
            EXPECT_EQ(read.graph.Edges(), plain.graph.Edges());
            EXPECT_EQ(read.names, plain.names);
            EXPECT_EQ(read.notes, plain.notes);
        }
        EXPECT_GE(plain.graph.Edges(), 4u);
    }
}

TEST(GraphFiles, ARectangularMatrixSaysHowItIsRead)
{
    test::TempDir folder;
    const GraphFile read = ReadGraphFile(folder.Write("wide.mtx", "%%MatrixMarket matrix coordinate pattern general\n2 5 3\n1 4\n2 5\n1 2\n").string(), false);
    EXPECT_EQ(read.graph.Nodes(), 5u);
    ASSERT_FALSE(read.notes.empty());
    EXPECT_NE(read.notes.back().find("a 2 × 5 matrix, not square: read as a graph of 5 nodes"), std::string::npos) << read.notes.back();
}

TEST(GraphFiles, NumericLabelsAreKeptAsWritten)
{
    test::TempDir folder;
    folder.Write("t.gml", "graph [\n node [ id 0 label 3.7 ]\n node [ id 1 label 1e300 ]\n node [ id 2 label 12 ]\n"
                          " edge [ source 0 target 1 ]\n edge [ source 1 target 2 ]\n]\n");
    // Labels may be numbers without quotes. A fraction keeps its digits and 12 gains no decimal
    // point, while 1e300 comes back spelled 1e+300.
    EXPECT_EQ(ReadGraphFile((folder.Path() / "t.gml").string(), false).names, (std::vector<std::string> { "3.7", "1e+300", "12" }));
}

TEST(NodeTable, FieldsReadBackAsCsv)
{
    const std::pair<const char*, const char*> cases[] = {
        { "plain", "plain" },
        { "smith,ann", "\"smith,ann\"" },
        { "say \"hi\"", "\"say \"\"hi\"\"\"" },
        { "two\nlines", "\"two\nlines\"" },
        { " padded", "\" padded\"" },
        { "", "" },
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(CsvField(text), field) << text;
    // The seeds take a name as the table writes it.
    test::TempDir folder;
    folder.Write("g.txt", "x y\ny z\n");
    GraphFile file = ReadGraphFile((folder.Path() / "g.txt").string(), false);
    file.names = { "smith,ann", "say \"hi\"", "z" };
    const auto choice = ParseChoice("nodes:" + CsvField(file.names[0]) + "," + CsvField(file.names[1]) + ",z", false);
    ASSERT_TRUE(choice);
    EXPECT_EQ(ChooseNodes(file.graph, *choice, 1, &file), (std::vector<std::uint32_t> { 0, 1, 2 }));
}

// Named seeds are found through the file's own table of names, made once:
// a copy with other names finds its own, the first of two alike is the
// one, threads asking at once all get the same answers.
TEST(NamedSeeds, EachFileFindsItsOwnNames)
{
    GraphFile file;
    file.graph = BuildFamily(*ParseFamily("ring:3,1").family, 1);
    file.names = { "a", "b", "c" };
    const auto choose = [](const GraphFile& in, const std::string& list) { return ChooseNodes(in.graph, *ParseChoice("nodes:" + list, false), 1, &in); };
    EXPECT_EQ(choose(file, "c,a"), (std::vector<std::uint32_t> { 0, 2 }));
    GraphFile copy = file;
    copy.names = { "c", "b", "a" };
    EXPECT_EQ(choose(copy, "c"), std::vector<std::uint32_t> { 0 });
    EXPECT_EQ(choose(file, "c"), std::vector<std::uint32_t> { 2 });
    GraphFile twice = std::move(copy);
    twice.names = { "d", "d", "e" };
    EXPECT_EQ(choose(twice, "d,e"), (std::vector<std::uint32_t> { 0, 2 }));
    try {
        choose(file, "a,user9");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "--seeds nodes:a,user9: no node named 'user9' in the graph file");
    }

    GraphFile many;
    many.graph = BuildFamily(*ParseFamily("ring:10000,1").family, 1);
    for (int node = 0; node < 10000; ++node)
        many.names.push_back("n" + std::to_string(node));
    std::vector<std::vector<std::uint32_t>> found(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < found.size(); ++t)
        threads.emplace_back([&, t] { found[t] = choose(many, "n" + std::to_string(9999 - t) + ",n" + std::to_string(t)); });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < found.size(); ++t)
        EXPECT_EQ(found[t], (std::vector<std::uint32_t> { static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(9999 - t) }));
}

// A scan over a file's graph with seeds named in a list looks the names up
// in one table, made once for the graph and shared by every value,
// realisation and thread (looking each name up among all the nodes took
// minutes for 10,000 names on 10^6 nodes).
TEST(NamedSeeds, AScanMakesTheTableOnce)
{
    auto file = std::make_shared<GraphFile>();
    file->graph = BuildFamily(*ParseFamily("ring:2000,2").family, 1);
    for (int node = 0; node < 2000; ++node)
        file->names.push_back("user" + std::to_string(node));
    NetworkScanSetup setup;
    setup.variable = "E";
    setup.grid = *ScanGrid::Parse("10", "29", "1");
    setup.file = file;
    setup.filePath = "ring.txt";
    setup.entry = "const:E";
    setup.seedsText = "nodes:user7,user1500,user1999";
    setup.repeats = 5;
    setup.seed = 3;
    setup.threads = 4;
    ASSERT_FALSE(CheckNetworkScan(setup));
    std::vector<double> means;
    RunNetworkScan(setup, [&](const NetworkRow& row) { means.push_back(row.mean); }, {});
    EXPECT_EQ(means.size(), 20u);
    EXPECT_EQ(file->nameTable.TimesMade(), 1);
    // The three named nodes hold, whatever the entry: at least 0.15 % take part.
    for (double mean : means)
        EXPECT_GE(mean, 0.15);
}

// A scan over the share of nodes updated at a step: each value's row is
// the scan's with that share fixed, and the shares differ.
TEST(NetworkScans, TheUpdatesShareMayVary)
{
    const auto rows = [](const std::string& updateText, double share, const char* from, const char* to) {
        NetworkScanSetup setup;
        setup.variable = "A";
        setup.grid = *ScanGrid::Parse(from, to, "0.2");
        setup.family = "er:500,6";
        setup.entry = "uniform:0,50";
        setup.exit = "uniform:50,100";
        setup.updateText = updateText;
        setup.rule.update = Update::Partial;
        setup.rule.share = share;
        setup.rule.settleLimit = 200;
        setup.repeats = 6;
        setup.seed = 4;
        setup.threads = 3;
        EXPECT_FALSE(CheckNetworkScan(setup));
        std::vector<double> means;
        RunNetworkScan(setup, [&](const NetworkRow& row) { means.push_back(row.mean); }, {});
        return means;
    };
    const std::vector<double> varied = rows("partial:A", 0, "0.4", "0.6");
    ASSERT_EQ(varied.size(), 2u);
    EXPECT_EQ(varied[0], rows("", 0.4, "0.4", "0.4").at(0));
    EXPECT_EQ(varied[1], rows("", 0.6, "0.6", "0.6").at(0));
    EXPECT_NE(rows("", 0.6, "0.4", "0.4").at(0), varied[0]);
}

}
}
