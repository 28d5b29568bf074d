/*
 * Tests the explorer's model by comparing what it shows with what the analysis, scan and
 * file-reading code gives when called directly. Each test builds its own ExplorerModel, changes it
 * through calls such as SetSource, SetDataSet or OpenFile, then checks the curve, runs, strip or
 * member counts that follow from the change. The file tests send a population out as text or in
 * from a temporary folder, and compare reaction curves rather than the text itself.
 */
#include "explorers/ExplorerModel.h"

#include "model/Errors.h"
#include "model/MemberFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tolvane::explorer {
namespace {

TEST(ExplorerModel, WhatTheChartsShowComesFromTheAnalysis)
{
    ExplorerModel model;
    // The cycles, basins and tipping boundaries are the analysis' own.
    const Equilibria expected = FindEquilibria(model.CurveNow());
    // Has to stop the test on a mismatch, because the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(model.EquilibriaNow().cycles.size(), expected.cycles.size());
    for (std::size_t i = 0; i < expected.cycles.size(); ++i) {
        EXPECT_EQ(model.EquilibriaNow().cycles[i].levels, expected.cycles[i].levels);
        EXPECT_EQ(model.EquilibriaNow().cycles[i].basin, expected.cycles[i].basin);
    }
    EXPECT_EQ(model.EquilibriaNow().tippingBoundaries, expected.tippingBoundaries);

    // The thresholds add up to the members.
    std::int64_t entries = 0;
    for (auto count : model.Entries())
        entries += count;
    EXPECT_EQ(entries, model.Members());
}

TEST(ExplorerModel, MovingTheSpreadMovesTheCurveAndTheRuns)
{
    ExplorerModel model;
    DataSetSource narrow = model.Source(0);
    narrow.entry = { Distribution::Kind::Normal, 25, 10 };
    model.SetSource(0, narrow);
    model.StartRun(0);
    ASSERT_EQ(model.Runs().size(), 1u);
    EXPECT_LT(model.Runs().front().levels.back(), 10);  // σ 10: the few early joiners stall

    // Only the spread goes from 10 to 15. The run started above is not started again, so its new
    // end must come from SetSource alone.
    model.SetSource(0, ExplorerModel::With(narrow, Parameter::EntrySecond, 15));
    EXPECT_NE(model.CurveNow(), Curve {});
    // The run keeps its start and follows the new curve: everyone joins.
    ASSERT_EQ(model.Runs().size(), 1u);
    EXPECT_EQ(model.Runs().front().levels.front(), 0);
    EXPECT_EQ(model.Runs().front().levels.back(), 100);

    // A negative spread is no plan: it stays at 0.
    EXPECT_EQ(ExplorerModel::With(narrow, Parameter::EntrySecond, -3).entry.second, 0);
}

TEST(ExplorerModel, TheStripIsTheScanOfTheMovedNumber)
{
    ExplorerModel model;
    // 41 points from 0 to 40 are one apart, so an index is also its σ: strip[5] is σ 5.
    const auto strip = model.Strip(Parameter::EntrySecond, 0, 40, 41);
    ASSERT_EQ(strip.size(), 41u);
    // The classic figure: nothing at σ 5, everyone at σ 20.
    EXPECT_EQ(strip[5].settling.cycle, std::vector<int> { 0 });
    EXPECT_EQ(strip[20].settling.cycle, std::vector<int> { 100 });
    // Each point is where a scan of quantile crowds settles.
    ScanSetup setup;
    setup.plan = ScanPlan { "S", "100", { "normal:25,S", "never", "normal:25,S", "never" } };
    // Steps of 1 give the same 41 values as the strip, which lets the two be compared index by
    // index.
    setup.grid = *ScanGrid::Parse("0", "40", "1");
    std::vector<std::vector<int>> scanned;
    RunQuantileScan(setup, [&](std::vector<QuantileRow>& rows) {
        for (const auto& row : rows)
            scanned.push_back(row.settling.cycle);
    });
    for (std::size_t i = 0; i < strip.size(); ++i)
        EXPECT_EQ(strip[i].settling.cycle, scanned[i]) << i;
}

TEST(ExplorerModel, TheSavedFileReadsBackAsTheSamePopulation)
{
    ExplorerModel model;
    DataSetSource small = model.Source(0);
    small.members = 30;  // fewer rows than data set 1: padded with no-members
    // The range runs past 0 and 100 at both ends, so thresholds outside the percentages must
    // survive the saving too.
    small.entry = { Distribution::Kind::Uniform, -20, 130 };
    model.SetSource(0, small);
    DataSetSource random = model.Source(1);
    random.crowd = Crowd::Random;
    random.seed = 7;
    random.members = 250;
    model.SetSource(1, random);

    const std::string text = model.DataFileText();
    for (int set = 0; set < DataSetCount; ++set) {
        SCOPED_TRACE(set);
        // The text was made before the loop and covers every set. This call only picks the set
        // that CurveNow and Members describe.
        model.SetDataSet(set);
        Curve fromFile {};
        const MemberTable members = ParseMembers(text, set);
        BuildReactionCurve(members, fromFile);
        EXPECT_EQ(fromFile, model.CurveNow());
        // Padding rows must not count: set 0 still has 30 members beside the 250 of set 1.
        EXPECT_EQ(members.MemberCount(), model.Members());
    }
}

TEST(ExplorerModel, AFileThatCannotBeReadChangesNothing)
{
    test::TempDir dir;
    ExplorerModel model;
    const Curve before = model.CurveNow();
    EXPECT_THROW(model.OpenFile((dir.Path() / "missing.txt").string()), InOutError);
    EXPECT_EQ(model.CurveNow(), before);
    EXPECT_FALSE(model.OpenedFile());

    // Each row holds a pair for each data set. Set 0 reads 0 999 and 10 999, two members; of 50 60
    // and 101 0 in set 1, one counts.
    const auto good = dir.Write("good.txt", "0 999 50 60\n10 999 101 0\n");
    model.OpenFile(good.string());
    EXPECT_EQ(model.Members(), 2);
    EXPECT_EQ(model.FileMembers(1).MemberCount(), 1);
    const auto bad = dir.Write("bad.txt", "1 2 3 x\n");
    EXPECT_THROW(model.OpenFile(bad.string()), InOutError);
    // The failed opening leaves the earlier file in place, both its path and its members.
    EXPECT_EQ(*model.OpenedFile(), good.string());
    EXPECT_EQ(model.Members(), 2);
}

}
}

namespace tolvane::explorer {
namespace {

TEST(ExplorerModel, AnOpenedFileIsSavedAsTheSamePopulation)
{
    test::TempDir dir;
    // The rows include equal thresholds (7 7), an exit below its entry (30 5) and values above
    // 100.
    const auto path = dir.Write("tolvane.txt", "0 999 50 60\n10 20 101 0\n30 5 7 7\n120 0 3 200\n");
    ExplorerModel model;
    model.OpenFile(path.string());
    const std::string text = model.DataFileText();
    for (int set = 0; set < DataSetCount; ++set) {
        SCOPED_TRACE(set);
        Curve original {}, saved {};
        // Read straight from the disk without the model, as the reference for the saved text.
        BuildReactionCurve(LoadMembersFrom(path, set), original);
        BuildReactionCurve(ParseMembers(text, set), saved);
        EXPECT_EQ(saved, original);
    }
}

}
}
