/*
 * Takes the lessons by key, builds the model each view shows and checks that the settled levels,
 * the runs and the lesson's sentences agree with one another. Plan and file views go through Shown
 * into an ExplorerModel, network views through ShownNetwork into a NetworkModel, and the text is
 * then computed for a view and searched for the phrase that carries its number. Where a result is
 * drawn at random, it is also compared with a scan, either called directly or run as the
 * command-line program with the same settings and seed. Each test builds its own models; what they
 * share is the list Lessons() returns.
 */
#include "explorer/Lessons.h"

#include "model/MemberFile.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <atomic>
#include <cmath>

namespace tolvane::explorer {
namespace {

// An unknown key marks the test as failed but still returns 0, a usable index, so the caller goes
// on with the first lesson. Failures reported after "no lesson" may therefore speak of the wrong
// lesson.
int LessonIndex(const QString& key)
{
    const auto& lessons = Lessons();
    for (std::size_t i = 0; i < lessons.size(); ++i)
        if (lessons[i].key == key)
            return static_cast<int>(i);
    // ADD_FAILURE and not an ASSERT: gtest's fatal checks return without a value, so they compile
    // only in functions returning void.
    ADD_FAILURE() << "no lesson " << key.toStdString();
    return 0;
}

// The model with a lesson's view applied, as the window shows it; an
// example file's view reads its file.
ExplorerModel Shown(const QString& key, int step = 0)
{
    const LessonStep& view = Lessons()[static_cast<std::size_t>(LessonIndex(key))].steps[static_cast<std::size_t>(step)];
    ExplorerModel model;
    // When the step is not applied, the file is opened first and the starts are run after it, so
    // that the runs are those of the file's population.
    if (!ApplyLessonStep(model, view)) {
        model.OpenFile(std::string(TOLVANE_SOURCE_EXAMPLES) + "/" + view.exampleFile);
        for (double start : view.starts)
            model.StartRun(start);
    }
    return model;
}

// The text is worked out from the model handed in, so model and step have to belong to the same
// view.
QString TextOf(const QString& key, const ExplorerModel& model, int step = 0)
{
    return Lessons()[static_cast<std::size_t>(LessonIndex(key))].text(model, step);
}

// Follows the current curve from level 0 and does not read the model's runs, so the number of
// steps shown has no influence on it.
int SettledFromNobody(const ExplorerModel& model)
{
    return Settle(model.CurveNow(), 0).final;
}

TEST(Lessons, RunsGoAsLongAsTheStepsSay)
{
    // Until settled: never fewer than the classic 50 steps, as many more as
    // the run needs to stand on its cycle; a number of steps is kept
    // exactly, up to 100,000, and every run follows a change.
    ExplorerModel riot = Shown(QStringLiteral("riot"), 0);
    riot.StartRun(90);
    // A run's levels include its start, so n steps give n + 1 levels: here the least 50 steps give
    // 51.
    EXPECT_EQ(riot.Runs().back().levels.size(), 51u);  // settled at 100 after 10
    riot.SetSteps(20);
    for (const auto& run : riot.Runs())
        EXPECT_EQ(run.levels.size(), 21u);
    riot.SetSteps(100000);
    EXPECT_EQ(riot.Runs().front().levels.size(), 100001u);
    // 0 steps means "until settled" again. The front run is the lesson's own, from nobody, which
    // needs 100 steps and so has 101 levels, the start included.
    riot.SetSteps(0);
    EXPECT_EQ(riot.Runs().front().levels.size(), 101u);
}

TEST(Lessons, EveryViewHasItsTextWithEveryNumberFilledIn)
{
    const auto& lessons = Lessons();
    for (const Lesson& lesson : lessons) {
        for (std::size_t step = 0; step < lesson.steps.size(); ++step) {
            const ExplorerModel model = Shown(lesson.key, static_cast<int>(step));
            // A network's view shows its own run (see the networks' test).
            if (!lesson.steps[step].network) {
                EXPECT_GT(model.Members(), 0) << lesson.key.toStdString();
                EXPECT_FALSE(model.Runs().empty()) << lesson.key.toStdString();
            }
            const QString text = lesson.text(model, static_cast<int>(step));
            EXPECT_TRUE(text.contains(QStringLiteral("Ask:"))) << text.toStdString();
            // Finds a QString::arg placeholder left unfilled, such as %1. A percentage in a text
            // is written "6 %", with the sign after the digits, and does not match.
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("%[0-9]")))) << text.toStdString();
        }
    }
}

TEST(Lessons, TheRiotClimbsToEveryoneAndStopsWhenOnePersonMoves)
{
    const ExplorerModel riot = Shown(QStringLiteral("riot"), 0);
    EXPECT_EQ(riot.Members(), 100);
    EXPECT_EQ(SettledFromNobody(riot), 100);
    // With 100 members a count and a percentage are the same number, so the settled level can be
    // looked for in the text as it stands.
    EXPECT_TRUE(TextOf(QStringLiteral("riot"), riot, 0).contains(QStringLiteral("ends at 100 % after 100 steps")));
    // The run shown goes on as long as the riot needs: 100 at step 100
    // (once it stopped at 50 % after the classic 50 steps).
    ASSERT_FALSE(riot.Runs().empty());
    EXPECT_EQ(riot.Runs().back().levels.size(), 101u);
    EXPECT_EQ(riot.Runs().back().levels.back(), 100);

    const ExplorerModel moved = Shown(QStringLiteral("riot"), 1);
    EXPECT_EQ(moved.Members(), 100);
    EXPECT_EQ(SettledFromNobody(moved), 1);
    EXPECT_TRUE(TextOf(QStringLiteral("riot"), moved, 1).contains(QStringLiteral("stops at 1 %")));
}

TEST(Lessons, TheSpreadLessonShowsBothSidesOfTheJump)
{
    // The tipping spread is the first value on the far side of the jump: the two views lie 0.01
    // apart, at 12.21 and 12.22.
    EXPECT_DOUBLE_EQ(TippingSpread(), 12.22);
    const ExplorerModel below = Shown(QStringLiteral("spread"), 0);
    const ExplorerModel above = Shown(QStringLiteral("spread"), 1);
    EXPECT_DOUBLE_EQ(below.Source(0).entry.second, 12.21);
    EXPECT_DOUBLE_EQ(above.Source(0).entry.second, 12.22);
    EXPECT_EQ(SettledFromNobody(below), 6);
    EXPECT_EQ(SettledFromNobody(above), 100);
    EXPECT_TRUE(TextOf(QStringLiteral("spread"), below).contains(QStringLiteral("settles at 6 %")));
    // The strip over the spread jumps between the two values.
    const auto strip = below.Strip(Parameter::EntrySecond, std::vector<double> { 12.21, 12.22 });
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_EQ(strip[0].settling.final, 6);
    EXPECT_EQ(strip[1].settling.final, 100);
}

TEST(Lessons, TheUniformCityOftenNeverStarts)
{
    const ExplorerModel city = Shown(QStringLiteral("city"));
    // 1,000 crowds on 3 threads. The histogram's entry k counts the crowds that settled at k
    // members, so entry 0 holds those that never started.
    const RandomRow row = ManyCrowdsOf(city, 0, 1000, 3);
    ASSERT_EQ(row.crowds, 1000);
    // A crowd never starts when nobody has threshold 0: (99/100)^100 ≈ 37 %.
    const double never = row.histogram[0] / 1000.0;
    // 0.99^100 is about 0.366. Over 1,000 crowds the share scatters by about 0.015, so 0.05 leaves
    // a little over three standard deviations.
    EXPECT_NEAR(never, std::pow(0.99, 100), 0.05);
    EXPECT_GT(row.histogram[100], 0);  // and some reach everyone
    // The text gives the share to one decimal, so this holds only while the lesson counts the same
    // crowds as the row above, with the same seed and number.
    EXPECT_TRUE(TextOf(QStringLiteral("city"), city).contains(QString::number(100 * never, 'f', 1) + QStringLiteral(" % never")));
}

TEST(Lessons, JoiningAndLeavingMakesACycle)
{
    const ExplorerModel model = Shown(QStringLiteral("cycle"));
    const Settling settled = Settle(model.CurveNow(), 0);
    // A cycle of one level would be a crowd at rest; two or more mean that it keeps moving.
    EXPECT_GE(settled.cycle.size(), 2u);
    const Equilibria& equilibria = model.EquilibriaNow();
    // CycleOf gives the index, among the equilibria's cycles, of the one reached from level 0,
    // which ties the settling to the list of equilibria.
    const Cycle& reached = equilibria.cycles[CycleOf(equilibria, model.CurveNow(), 0)];
    EXPECT_EQ(reached.kind, CycleKind::Attracting);
    EXPECT_TRUE(TextOf(QStringLiteral("cycle"), model).contains(QStringLiteral("period %1").arg(settled.cycle.size())));
}

TEST(Lessons, NearChaosPartsCloseStartsAndWandersLong)
{
    const ExplorerModel model = Shown(QStringLiteral("tent"));
    ASSERT_EQ(model.Runs().size(), 2u);
    const auto& a = model.Runs()[0].levels;
    const auto& b = model.Runs()[1].levels;
    EXPECT_EQ(b.front() - a.front(), 1);
    bool parted = false;
    // The runs start one level apart and need to be more than 10 apart just once in the first ten
    // steps; they may come close again afterwards.
    for (int step = 1; step <= 10; ++step)
        parted = parted || std::abs(a[static_cast<std::size_t>(step)] - b[static_cast<std::size_t>(step)]) > 10;
    EXPECT_TRUE(parted);
    // The tent: up to its top at 50 and down again.
    EXPECT_GT(model.CurveNow()[50], 90);
    EXPECT_LT(model.CurveNow()[10], 30);
    EXPECT_LT(model.CurveNow()[90], 30);
    // On finitely many levels a fixed curve must repeat in the end, so wandering long is checked
    // as a cycle of at least 20 levels.
    EXPECT_GE(Settle(model.CurveNow(), a.front()).cycle.size(), 20u);
}

// Only for steps that have a network, since the settings are dereferenced unchecked.
NetworkModel ShownNetwork(const QString& key, int step)
{
    NetworkModel model;
    model.Set(*Lessons()[static_cast<std::size_t>(LessonIndex(key))].steps[static_cast<std::size_t>(step)].network);
    return model;
}

TEST(Lessons, NetworksShowTheWindowClusteringAndTheTimingOfExits)
{
    // The cascade window: one adopter among 1,000 sets off most networks at
    // mean degree 3 (as many as the companion's scan finds) and none at 8,
    // inside and outside the theory's window.
    const auto& window = Lessons()[static_cast<std::size_t>(LessonIndex(QStringLiteral("cascade-window")))];
    const NetworkSettings sparse = *window.steps[0].network, dense = *window.steps[1].network;
    const double sparseShare = ShareGlobal(sparse, 100);
    EXPECT_GT(sparseShare, 0.7);
    EXPECT_LT(ShareGlobal(dense, 100), 0.05);
    // The options spell out the first view by hand: 1,000 nodes, threshold 18, and a share of
    // 0.001, which is one seed node. Z=3:3:1 is a grid of one value, hence the single row read
    // below. The shares can be compared exactly because both sides use 100 repeats and the same
    // draws; a change to the lesson's settings has to be made here too.
    const test::Outcome scan = test::RunProgram(std::filesystem::temp_directory_path(), TOLVANE_CLI,
        { "scan", "--graph", "er:1000,Z", "--entry0", "const:18", "--seeds", "random:0.001", "--vary", "Z=3:3:1", "--repeats", "100", "--seed", "1", "--format",
            "json" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(scan.out)["rows"][0]["share_global"].get<double>(), sparseShare);
    EXPECT_GT(ShownNetwork(QStringLiteral("cascade-window"), 0).Run().Final(), 50);
    // The theory's range of mean degrees comes from the entry thresholds alone, without any
    // network drawn: 3 must lie inside it and 8 above it.
    const auto range = CascadeWindow(*EntryProbabilities(sparse.entry));
    ASSERT_TRUE(range);
    EXPECT_LT(range->first, 3);
    EXPECT_GT(range->second, 3);
    EXPECT_LT(range->second, 8);

    // Two friends needed: the clustered ring carries two seeds round, the
    // rewired one does not.
    EXPECT_EQ(ShownNetwork(QStringLiteral("clustering"), 0).Run().Final(), 100);
    EXPECT_LT(ShownNetwork(QStringLiteral("clustering"), 1).Run().Final(), 5);

    // The karate club: at 30 % the instructor alone brings everyone; at 35 %
    // it takes eleven of the best connected, as the companion finds.
    EXPECT_EQ(ShownNetwork(QStringLiteral("karate"), 0).Run().Final(), 100);
    const NetworkModel stalled = ShownNetwork(QStringLiteral("karate"), 1);
    EXPECT_LT(stalled.Run().Final(), 20);
    // An untouched model is enough here: the karate sentences must come out right without any plan
    // or file loaded.
    const QString karate = TextOf(QStringLiteral("karate"), ExplorerModel(), 1);
    EXPECT_TRUE(karate.contains(QStringLiteral("34 members of a karate club and the 78 friendships"))) << karate.toStdString();
    EXPECT_TRUE(karate.contains(QStringLiteral("it takes 1 of the best-connected members at 30 %, and 11 at 35 %"))) << karate.toStdString();
    // Tries both sides of the text's "11 at 35 %": ten seeds must fall short of everyone and
    // eleven must reach them, so eleven is shown to be needed.
    for (const auto& [count, final] : { std::pair { "10", false }, { "11", true } }) {
        const test::Outcome run = test::RunProgram(std::filesystem::temp_directory_path(), TOLVANE_CLI,
            { "cascade", "--graph-file", std::string(TOLVANE_SOURCE_EXAMPLES) + "/graphs/karate.txt", "--entry", "const:35", "--seeds", std::string("top-degree:") + count });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("# final 100 %") != std::string::npos, final) << count << ": " << run.out;
    }

    // Exits: everyone at once never comes to rest, one at a time settles.
    const NetworkModel atOnce = ShownNetwork(QStringLiteral("network-exits"), 0), inTurn = ShownNetwork(QStringLiteral("network-exits"), 1);
    EXPECT_FALSE(atOnce.Run().period.has_value());
    // The period is optional: empty when the run found no repetition, 1 when it came to rest.
    // Comparing with 1 fails on an empty period as well.
    EXPECT_EQ(inTurn.Run().period, 1);
}

TEST(Lessons, TheExamplesAreLessonsByName)
{
    for (const char* key : { "example-tv", "example-climbs", "example-stops" }) {
        const Lesson& lesson = Lessons()[static_cast<std::size_t>(LessonIndex(QString::fromLatin1(key)))];
        EXPECT_FALSE(lesson.title.contains(QLatin1Char('/'))) << key;
        EXPECT_FALSE(lesson.summary.isEmpty()) << key;
    }
    // One example settles at 1 from nobody, the other is started from 50 and reaches everyone.
    EXPECT_EQ(Settle(Shown(QStringLiteral("example-stops")).CurveNow(), 0).final, 1);
    EXPECT_EQ(Settle(Shown(QStringLiteral("example-climbs")).CurveNow(), 50).final, 100);
}

TEST(ManyCrowds, TheSameRowOnAnyNumberOfThreadsAndAsTheScan)
{
    ExplorerModel model;
    DataSetSource plan = model.Source(0);
    plan.entry = { Distribution::Kind::Normal, 25, 12 };
    plan.crowd = Crowd::Random;
    plan.seed = 77;
    model.SetSource(0, plan);
    const RandomRow one = ManyCrowdsOf(model, 0, 300, 1);
    // Equal rows on one and on four threads mean that a crowd's draw does not depend on which
    // thread takes it.
    const RandomRow four = ManyCrowdsOf(model, 0, 300, 4);
    EXPECT_EQ(one.histogram, four.histogram);
    EXPECT_EQ(one.median, four.median);

    ScanSetup setup;
    setup.plan = ScanPlan { "M", "M", { "normal:25,12", "never", "normal:25,12", "never" } };
    // A grid of the single member count 100. The model's own member count was left at its default,
    // so the rows agree only while that default is 100 too.
    setup.grid = *ScanGrid::Parse("100", "100", "1");
    setup.crowd = Crowd::Random;
    setup.repeats = 300;
    setup.seed = 77;
    std::vector<RandomRow> rows;
    // Rows arrive in blocks, so they are gathered over all calls before being counted.
    RunRandomScan(setup, [&](std::vector<RandomRow>& block) { rows.insert(rows.end(), block.begin(), block.end()); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].histogram, one.histogram);
    EXPECT_EQ(rows[0].shareAboveHalf, one.shareAboveHalf);
}

TEST(ManyCrowds, AStoppedDrawingGivesNoRow)
{
    ExplorerModel model;
    std::atomic<bool> stop { true };
    // The flag is set before the drawing begins, so the outcome does not hang on timing. A stopped
    // drawing gives an empty result and not a histogram of fewer crowds.
    EXPECT_FALSE(SettleRandomCrowds(model.CurrentPlan(), { 0, 0, 1, 0, 1000 }, 2, &stop).has_value());
}

TEST(ManyCrowds, TheHistogramIsTheCompanions)
{
    // The uniform city, as the companion's random scan computes it.
    const ExplorerModel city = Shown(QStringLiteral("city"));
    const RandomRow row = ManyCrowdsOf(city, 0, 1000, 2);
    // Only the seed is read from the lesson; members, thresholds, repeats and start repeat its
    // plan by hand and must follow it when it changes.
    const test::Outcome scan = test::RunProgram(std::filesystem::current_path(), TOLVANE_CLI,
        { "scan", "--members", "M", "--vary", "M=100:100:1", "--entry0", "uniform:0,99", "--exit0", "never", "--entry1", "uniform:0,99", "--exit1", "never",
            "--crowd", "random", "--repeats", "1000", "--seed", std::to_string(city.Source(0).seed), "--start", "0", "--format", "json" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto rows = nlohmann::json::parse(scan.out)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["histogram"].get<std::vector<int>>(), std::vector<int>(row.histogram.begin(), row.histogram.end()));
    EXPECT_DOUBLE_EQ(rows[0]["median"].get<double>(), row.median);
    EXPECT_DOUBLE_EQ(rows[0]["share_above_half"].get<double>(), row.shareAboveHalf);
}

}
}
