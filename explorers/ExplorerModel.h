#pragma once

#include "model/Analysis.h"
#include "model/MemberTable.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"
#include "model/Simulation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::explorer {

// The numbers of a plan a slider can move.
enum class Parameter {
    Members,
    EntryFirst,   // mean, low or value of the entry distribution
    EntrySecond,  // spread or high
    ExitFirst,
    ExitSecond,
};

// The population of one data set: a plan (with its crowd rule and seed) or
// the members read from a file.
struct DataSetSource {
    std::int64_t members = 100;
    Distribution entry { Distribution::Kind::Normal, 25, 10 };
    Distribution exit { Distribution::Kind::Never };
    Crowd crowd = Crowd::Quantile;
    std::uint32_t seed = 1;
};

// Everything the explorer window shows, computed from its settings and
// nothing else: no widget, no pixel.
class ExplorerModel {
public:
    ExplorerModel();

    int DataSet() const { return m_dataSet; }
    void SetDataSet(int dataSet);

    const DataSetSource& Source(int dataSet) const { return m_sources[static_cast<std::size_t>(dataSet)]; }
    void SetSource(int dataSet, const DataSetSource& source);

    // A data file's two data sets instead of the plans; read-only until a
    // plan is set again. Throws the reader's errors.
    void OpenFile(const std::string& path);
    // The same with both data sets already read (see LoadBothDataSets).
    void SetFile(const std::string& path, std::array<MemberTable, DataSetCount> members);
    // Members set by hand (a lesson's crowd), shown as a file's are, under
    // a name instead of a path.
    void SetNamedPopulation(const std::string& name, std::array<MemberTable, DataSetCount> members);
    // The path of the file, or the name of the population set by hand.
    const std::optional<std::string>& OpenedFile() const { return m_file; }
    bool FromFile() const { return m_file && m_fromFile; }
    void ClosePlanFile()
    {
        m_file.reset();
        Recompute();
    }
    const MemberTable& FileMembers(int dataSet) const { return m_fileMembers[static_cast<std::size_t>(dataSet)]; }

    // What the charts show for the current data set.
    const Curve& CurveNow() const { return m_curve; }
    const Equilibria& EquilibriaNow() const { return m_equilibria; }
    const std::vector<Crossing>& Crossings() const { return m_crossings; }
    std::int64_t Members() const { return m_members; }
    // Members by entry threshold 0 … 100 and by exit 1 … 100 (never-leavers apart).
    const std::array<std::int64_t, CurveLevels>& Entries() const { return m_entries; }
    const std::array<std::int64_t, CurveLevels>& Exits() const { return m_exits; }

    // The runs drawn so far, each from its start; the seed when drawn at random.
    struct RunRecord {
        std::optional<std::uint32_t> seed;
        std::vector<double> levels;
        // A network's run: its levels are not a path of the curve's map.
        bool network = false;
    };
    const std::vector<RunRecord>& Runs() const { return m_runs; }
    // How long runs go: `steps` steps (1 … MaxSteps), or with 0 until
    // settled: until the run stands on its cycle, and never shorter than
    // the classic StepCount so that a cycle is seen going round.
    static constexpr int MaxSteps = 100000;
    void SetSteps(int steps);
    void StartRun(double start, std::optional<std::uint32_t> seed = std::nullopt);
    // A random start, seeded as the companion seeds a run.
    std::uint32_t StartRandomRun(std::uint32_t seed);
    void ClearRuns() { m_runs.clear(); }
    // A network's run, shown over time but not as a path on the curve.
    void SetNetworkRun(std::vector<double> levels)
    {
        m_runs.clear();
        m_runs.push_back({ std::nullopt, std::move(levels), true });
    }

    // The bifurcation strip: where runs from nobody settle as `parameter`
    // runs over [low, high] in `points` values, the other numbers as they
    // are; quantile crowds, so that the strip does not flicker.
    std::vector<QuantileRow> Strip(Parameter parameter, double low, double high, int points) const;
    // The same at the given values.
    std::vector<QuantileRow> Strip(Parameter parameter, const std::vector<double>& values) const;

    // The plan of the current data set as the companion takes it: both data
    // sets hold the same distributions.
    PopulationPlan CurrentPlan() const { return PlanOf(m_sources[static_cast<std::size_t>(m_dataSet)]); }

    // The plan's number for `parameter`, and a plan with it changed.
    static double ValueOf(const DataSetSource& source, Parameter parameter);
    static DataSetSource With(DataSetSource source, Parameter parameter, double value);

    // A data file holding both data sets, as the classic window reads it: a
    // row a member, data sets of unequal size padded with rows that make no
    // member (entry 101). With a file open, its members grouped by threshold.
    std::string DataFileText() const;

private:
    void Recompute();
    PopulationPlan PlanOf(const DataSetSource& source) const;

    int m_dataSet = 0;
    std::array<DataSetSource, DataSetCount> m_sources;
    std::optional<std::string> m_file;
    bool m_fromFile = true;
    std::array<MemberTable, DataSetCount> m_fileMembers;

    Curve m_curve {};
    Equilibria m_equilibria;
    std::vector<Crossing> m_crossings;
    std::int64_t m_members = 0;
    std::array<std::int64_t, CurveLevels> m_entries {};
    std::array<std::int64_t, CurveLevels> m_exits {};
    std::vector<RunRecord> m_runs;
    int m_steps = 0;
    // The levels of a run from `start` as long as the steps say.
    std::vector<double> Run(double start) const;
};

}
