#include "graph/Graph.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tolvane::graph {
namespace {

Adjacency Build(const char* text, std::uint64_t seed)
{
    const FamilyText family = ParseFamily(text);
    EXPECT_TRUE(family.family) << family.problem;
    return BuildFamily(*family.family, seed);
}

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
    EXPECT_EQ(Build("er:10,9", 1).EdgeEnds(), 90u);  // complete
}

TEST(Families, ImpossibleNumbersAreNamed)
{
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
    for (const char* name : { "t.txt", "t.gml", "t.graphml", "t.net" }) {
        const GraphFile file = ReadGraphFile((folder.Path() / name).string(), false);
        EXPECT_EQ(file.names, (std::vector<std::string> { "x", "y", "z" })) << name;
        EXPECT_EQ(file.graph.Edges(), 3u) << name;
        for (std::uint32_t v = 0; v < 3; ++v)
            EXPECT_EQ(file.graph.Degree(v), 2u) << name;
    }
    // Directed: x → y means y sees x.
    const GraphFile directed = ReadGraphFile((folder.Path() / "t.txt").string(), true);
    EXPECT_TRUE(directed.graph.directed);
    EXPECT_EQ(directed.graph.Degree(1), 1u);
}

}
}
