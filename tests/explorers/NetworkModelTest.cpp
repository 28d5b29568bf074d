#include "explorers/NetworkModel.h"
#include "graph/GraphFiles.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

#include <cmath>
#include <sstream>

namespace tolvane::explorer {
namespace {

using Family = NetworkSettings::Family;
using Seeds = NetworkSettings::Seeds;

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

NetworkSettings Settings(Family family, std::int64_t nodes, double number, Distribution entry, Distribution exit, Seeds seeds, double seedNumber,
    Update update, std::uint32_t seed)
{
    NetworkSettings settings;
    settings.family = family;
    settings.nodes = nodes;
    settings.number = number;
    settings.entry = entry;
    settings.exit = exit;
    settings.seeds = seeds;
    settings.seedNumber = seedNumber;
    settings.update = update;
    settings.seed = seed;
    return settings;
}

TEST(NetworkModel, TheDrawnStatesAreTheCompanionsRun)
{
    // For each network the explorer's run and every node's last state
    // equal those of the command its summary gives for it.
    const Distribution never { Distribution::Kind::Never };
    std::vector<NetworkSettings> cases {
        Settings(Family::Random, 200, 3, { Distribution::Kind::Constant, 18, 0 }, never, Seeds::TopDegree, 1, Update::Sync, 5),
        Settings(Family::SmallWorld, 300, 2, { Distribution::Kind::Normal, 30, 10 }, never, Seeds::Fraction, 2, Update::Async, 7),
        Settings(Family::Preferential, 250, 2, { Distribution::Kind::Uniform, 10, 40 }, { Distribution::Kind::Uniform, 60, 90 }, Seeds::TopDegree, 3,
            Update::Sync, 11),
    };
    // A ladder's text has no numbers: the command must still read.
    cases.push_back(Settings(Family::Regular, 200, 4, { Distribution::Kind::Ladder, 0, 0 }, never, Seeds::TopDegree, 2, Update::Sync, 3));
    NetworkSettings exits = Settings(Family::Ring, 200, 3, { Distribution::Kind::Constant, 50, 0 }, { Distribution::Kind::Constant, 90, 0 }, Seeds::Clicked,
        0, Update::Async, 1);
    exits.startShare = 50;
    cases.push_back(exits);
    // Each needs two friends, three in ten looking at each step.
    NetworkSettings counted = Settings(Family::Ring, 200, 3, { Distribution::Kind::Constant, 0, 0 }, never, Seeds::TopDegree, 2, Update::Partial, 4);
    counted.entryCount = 2;
    counted.updateShare = 0.3;
    cases.push_back(counted);
    NetworkSettings clicked = cases.front();
    clicked.seeds = Seeds::Clicked;
    clicked.clicked = { 17, 3, 150 };
    cases.push_back(clicked);

    // A file's graph whose names are not its ids ("0" is node 1), one of
    // them with a comma: the clicked nodes are the ones seeded, in the
    // explorer and in the command it gives.
    test::TempDir folder;
    const std::string named = folder.Write("named.txt", "1 0\n0 2\n2 a,b\na,b 3\n3 1\n").string();
    NetworkSettings onFile = cases.front();
    onFile.file = std::make_shared<graph::GraphFile>(graph::ReadGraphFile(named, false));
    onFile.filePath = named;
    onFile.seeds = Seeds::Clicked;
    onFile.clicked = { 1, 3 };
    EXPECT_EQ(onFile.SeedsText(), "nodes:0,\"a,b\"");
    cases.push_back(onFile);
    // More best-connected seeds than the file has nodes: a problem said,
    // not a failure thrown.
    NetworkSettings tooMany = onFile;
    tooMany.seeds = Seeds::TopDegree;
    tooMany.seedNumber = 6;
    EXPECT_EQ(NetworkModel::Problem(tooMany), "more seeds than nodes");
    tooMany.seedNumber = 5;
    EXPECT_EQ(NetworkModel::Problem(tooMany), std::nullopt);

    for (const NetworkSettings& settings : cases) {
        SCOPED_TRACE(settings.CommandText());
        NetworkModel model;
        model.Set(settings);
        ASSERT_TRUE(model.Pictured());
        std::vector<std::string> arguments = Words(settings.CommandText());
        arguments.erase(arguments.begin());  // the program's name
        arguments.insert(arguments.end(), { "--format", "json", "--nodes", "nodes.csv", "--force" });
        const test::Outcome run = test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto json = nlohmann::json::parse(run.out);
        EXPECT_EQ(json["runs"][0]["levels"].get<std::vector<double>>(), model.Run().levels);
        // node,name,entry,exit,state,first_step a line: the thresholds drawn
        // and the last state are the explorer's.
        const std::vector<std::string> lines = test::Lines(test::ReadFile(folder.Path() / "nodes.csv"));
        const std::vector<std::uint8_t> last = model.StateAt(model.AnimatedSteps());
        ASSERT_EQ(lines.size(), last.size() + 1);
        EXPECT_EQ(lines[0], "node,name,entry,exit,state,first_step");
        int differ = 0;
        for (std::size_t node = 0; node < last.size(); ++node) {
            // CSV: a name with a comma stands in double quotes.
            std::vector<std::string> fields(1);
            bool quoted = false;
            for (const char c : lines[node + 1]) {
                if (c == '"')
                    quoted = !quoted;
                else if (c == ',' && !quoted)
                    fields.emplace_back();
                else
                    fields.back() += c;
            }
            ASSERT_EQ(fields.size(), 6u) << lines[node + 1];
            const std::int32_t exit = model.Thresholds().exit[node];
            const bool counts = fields[2].starts_with("count:");
            EXPECT_EQ(counts, model.Thresholds().entryCounts);
            const std::int32_t entry = counts ? std::stoi(fields[2].substr(6)) : static_cast<std::int32_t>(std::lround(std::stod(fields[2]) * 100));
            differ += fields[4] != (last[node] ? "1" : "0") || entry != model.Thresholds().entry[node]
                || (exit == NodeThresholds::NeverLeaves ? fields[3] != "never" : std::lround(std::stod(fields[3]) * 100) != exit);
        }
        EXPECT_EQ(differ, 0);
        // Along the way the drawn states add up to the run's levels.
        for (int step = 0; step <= model.AnimatedSteps(); step += 7) {
            const std::vector<std::uint8_t> state = model.StateAt(step);
            const double on = static_cast<double>(std::count(state.begin(), state.end(), 1));
            EXPECT_DOUBLE_EQ(100 * on / static_cast<double>(state.size()), model.Run().levels[static_cast<std::size_t>(step)]) << step;
        }
    }
}

TEST(NetworkModel, ManyNetworksAreTheCompanionsScan)
{
    // The explorer's many networks, on one thread or two, sum up as the
    // companion's scan that its tooltip names.
    NetworkSettings settings;
    settings.nodes = 300;
    settings.seeds = Seeds::Fraction;
    settings.seedNumber = 0.5;
    settings.seed = 9;
    graph::NetworkPopulation population;
    population.family = *graph::ParseFamily(settings.FamilyText()).family;
    population.entry = settings.entry;
    population.crowd = settings.crowd;
    population.seeds = *graph::ParseChoice(settings.SeedsText(), false);
    const auto one = graph::RealisationFinals(population, settings.Rule(), settings.seed, settings.ScanValue(), 40, 1, nullptr, nullptr);
    const auto two = graph::RealisationFinals(population, settings.Rule(), settings.seed, settings.ScanValue(), 40, 2, nullptr, nullptr);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(*one, *two);
    const RandomRow row = RowOfFinals(*one, graph::NodesOf(population));
    std::vector<std::string> arguments = Words(settings.ScanText(40));
    arguments.erase(arguments.begin());
    arguments.insert(arguments.end(), { "--format", "json" });
    test::TempDir folder;
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto companion = nlohmann::json::parse(scan.out)["rows"][0];
    EXPECT_EQ(companion["median"].get<double>(), row.median);
    EXPECT_EQ(companion["q25"].get<double>(), row.q25);
    EXPECT_EQ(companion["q75"].get<double>(), row.q75);
    EXPECT_EQ(companion["mean"].get<double>(), row.mean);
    // A stopped drawing gives nothing.
    const std::atomic<bool> stop { true };
    EXPECT_FALSE(graph::RealisationFinals(population, settings.Rule(), settings.seed, settings.ScanValue(), 40, 2, &stop, nullptr).has_value());
}

// Where runs may swing, the strip is a bifurcation diagram: at each value
// the levels of the cycles the runs end on, each run's share spread over
// its cycle, as the companion's scan with --cycles gives the cycles.
TEST(NetworkModel, TheStripSpreadsSwingingRunsOverTheirCycles)
{
    // Entries below half the neighbours, exits above: most runs on a ring
    // with a tenth seeded end on cycles of several levels.
    NetworkSettings settings = Settings(Family::Ring, 120, 4, { Distribution::Kind::Uniform, 0, 50 }, { Distribution::Kind::Uniform, 50, 100 },
        Seeds::Fraction, 10, Update::Sync, 2);
    const auto strip = StripOf(settings, 12);
    ASSERT_TRUE(strip && !strip->cascades);
    const auto point = StripPointAt(*strip, settings, 4, 2);
    ASSERT_TRUE(point);
    std::vector<std::string> arguments = Words(strip->ScanText(settings, 4));
    arguments.erase(arguments.begin());
    arguments.insert(arguments.end(), { "--cycles", "--format", "json" });
    test::TempDir folder;
    const test::Outcome scan = test::RunProgram(folder.Path(), TOLVANE_CLI, arguments);
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto cycles = nlohmann::json::parse(scan.out)["rows"][0]["cycles"];
    ASSERT_EQ(cycles.size(), static_cast<std::size_t>(strip->repeats));
    std::map<int, double> expected;
    bool swings = false;
    for (const auto& cycle : cycles) {
        swings |= cycle.size() > 1;
        for (const auto& level : cycle)
            expected[static_cast<int>(std::lround(level.get<double>()))] += 1.0 / static_cast<double>(cycle.size()) / strip->repeats;
    }
    EXPECT_TRUE(swings) << scan.out;
    ASSERT_EQ(point->levels.size(), expected.size());
    double total = 0;
    for (const auto& [level, share] : point->levels) {
        EXPECT_NEAR(share, expected[level], 1e-12) << level;
        total += share;
    }
    EXPECT_NEAR(total, 1, 1e-12);
    // Runs that only grow are counted as cascades, with no levels kept.
    settings.exit = { Distribution::Kind::Never };
    const auto grows = StripOf(settings, 12);
    ASSERT_TRUE(grows && grows->cascades);
    EXPECT_TRUE(StripPointAt(*grows, settings, 4, 2)->levels.empty());
}

TEST(NetworkModel, TheGraphStaysWhileThresholdsAndSeedsMove)
{
    NetworkModel model;
    NetworkSettings settings;
    model.Set(settings);
    const int version = model.GraphVersion();
    const std::uint64_t edges = model.Graph().Edges();
    settings.entry.first = 25;
    settings.seeds = Seeds::Clicked;
    settings.clicked = { 4, 4, 9, 100000 };  // repeated and absent nodes drop out
    model.Set(settings);
    EXPECT_EQ(model.GraphVersion(), version);
    EXPECT_EQ(model.Graph().Edges(), edges);
    EXPECT_EQ(model.Held(), (std::vector<std::uint32_t> { 4, 9 }));
    settings.seed = 2;
    model.Set(settings);
    EXPECT_EQ(model.GraphVersion(), version + 1);
    // Impossible numbers are refused before anything is made.
    settings.family = Family::Regular;
    settings.number = 3;
    settings.nodes = 201;
    EXPECT_TRUE(NetworkModel::Problem(settings).has_value());
    EXPECT_THROW(model.Set(settings), std::invalid_argument);
    EXPECT_EQ(model.Settings().seed, 2u);
}

}
TEST(NetworkModel, TheTheoryIsShownWhereItDescribesTheRuns)
{
    // The theory beside the run for the families the companion's scan gives
    // it for, the same numbers as `tolvane-cli theory`; none for clustered
    // families, exits or a share in at the start.
    struct Case {
        Family family;
        double number;
        std::optional<std::string> degrees;  // the theory command's, where there is one
        bool exits = false;
        double start = 0;
    };
    const std::vector<Case> cases {
        { Family::Random, 3, "poisson:3" },
        { Family::Regular, 4, "regular:4" },
        { Family::Ring, 2, std::nullopt },
        { Family::Preferential, 2, std::nullopt },
        { Family::Random, 3, std::nullopt, true },
        { Family::Random, 3, std::nullopt, false, 10 },
    };
    test::TempDir folder;
    for (const Case& c : cases) {
        NetworkSettings settings;
        settings.family = c.family;
        settings.number = c.number;
        settings.nodes = 400;
        if (c.exits)
            settings.exit = { Distribution::Kind::Constant, 60, 0 };
        settings.startShare = c.start;
        NetworkModel model;
        model.Set(settings);
        SCOPED_TRACE(settings.CommandText());
        ASSERT_EQ(model.Theory().has_value(), c.degrees.has_value());
        if (!c.degrees)
            continue;
        const test::Outcome theory = test::RunProgram(folder.Path(), TOLVANE_CLI, { "theory", "--entry", "const:18", "--degrees", *c.degrees, "--format", "json" });
        ASSERT_EQ(theory.status, 0) << theory.err;
        const auto expected = nlohmann::json::parse(theory.out);
        EXPECT_DOUBLE_EQ(model.Theory()->condition, expected["condition"].get<double>());
        EXPECT_DOUBLE_EQ(model.Theory()->final, expected["final"].get<double>());
    }
}

}
