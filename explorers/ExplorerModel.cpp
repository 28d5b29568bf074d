/*
 * Turns the explorer's settings into the numbers its charts draw. A change of data set, plan or
 * file ends in Recompute, which builds the reaction curve of the current data set, from the member
 * tables when m_file is set and from the plan otherwise, then derives equilibria, crossings and
 * runs from it. A run is rebuilt from its first level, except a network's, whose levels come from
 * outside. The strip and the data file text are computed on request and change no state.
 */
#include "explorers/ExplorerModel.h"

#include "model/MemberFile.h"
#include "model/Simulation.h"

#include <algorithm>
#include <cmath>

namespace tolvane::explorer {

namespace {

double& Slot(Distribution& distribution, bool second)
{
    return second ? distribution.second : distribution.first;
}

}

ExplorerModel::ExplorerModel()
{
    // The fashion data set starts with people who also leave.
    m_sources[1].entry = { Distribution::Kind::Normal, 25, 10 };
    m_sources[1].exit = { Distribution::Kind::Normal, 60, 15 };
    Recompute();
}

void ExplorerModel::SetDataSet(int dataSet)
{
    // Numbers outside the range go to its nearest end, so -1 becomes 0. Runs are dropped because
    // they belong to the data set being left.
    m_dataSet = std::clamp(dataSet, 0, DataSetCount - 1);
    m_runs.clear();
    Recompute();
}

void ExplorerModel::SetSource(int dataSet, const DataSetSource& source)
{
    // The index is used unclamped, so it must lie in 0 … DataSetCount - 1. Setting a plan for
    // either data set also closes an open file, while the runs stay and are redrawn on the new
    // curve.
    m_sources[static_cast<std::size_t>(dataSet)] = source;
    m_file.reset();
    Recompute();
}

void ExplorerModel::OpenFile(const std::string& path)
{
    // Both data sets are read before anything changes, so a bad file
    // leaves the explorer as it was.
    SetFile(path, LoadBothDataSets(path));
}

void ExplorerModel::SetFile(const std::string& path, std::array<MemberTable, DataSetCount> members)
{
    m_fileMembers = std::move(members);
    m_file = path;
    m_fromFile = true;
    m_runs.clear();
    Recompute();
}

void ExplorerModel::SetNamedPopulation(const std::string& name, std::array<MemberTable, DataSetCount> members)
{
    SetFile(name, std::move(members));
    // SetFile has just set the flag to true, so it is cleared afterwards; otherwise FromFile would
    // say yes for a population set by hand.
    m_fromFile = false;
}

PopulationPlan ExplorerModel::PlanOf(const DataSetSource& source) const
{
    PopulationPlan plan;
    plan.members = source.members;
    // Both halves of the plan get the same distributions, so the callers can read data set 0
    // whichever one is shown.
    plan.entry0 = plan.entry1 = source.entry;
    plan.exit0 = plan.exit1 = source.exit;
    plan.seed = source.seed;
    return plan;
}

void ExplorerModel::Recompute()
{
    // Cleared first because a population without members skips the curve building below and must
    // show zeros, not the previous curve.
    m_curve.fill(0.0);
    m_entries.fill(0);
    m_exits.fill(0);
    if (m_file) {
        const MemberTable& table = m_fileMembers[static_cast<std::size_t>(m_dataSet)];
        m_members = table.MemberCount();
        for (int entry = 0; entry < EntryLevels; ++entry) {
            // Only pairs whose exit lies above the entry are visited. Never-leavers count in
            // m_entries but not in m_exits, so the exits may add up to less than the entries.
            for (int exit = entry + 1; exit < ExitSlots; ++exit) {
                const std::int64_t count = table.Count(entry, exit);
                m_entries[static_cast<std::size_t>(entry)] += count;
                if (exit < NeverExitSlot)
                    m_exits[static_cast<std::size_t>(exit)] += count;
            }
        }
        if (m_members > 0)
            BuildReactionCurve(table, m_curve);
    } else {
        const DataSetSource& source = m_sources[static_cast<std::size_t>(m_dataSet)];
        const CrowdChanges changes = CrowdCurveChanges(PlanOf(source), 0, source.crowd);
        m_members = changes.members;
        m_entries = changes.entries;
        m_exits = changes.exits;
        if (m_members > 0)
            CurveFromChanges(changes.change, changes.members, m_curve);
    }
    m_equilibria = FindEquilibria(m_curve);
    m_crossings = FindCrossings(m_curve);
    // Runs keep their starts and follow the new curve.
    for (auto& run : m_runs)
        if (!run.network)
            run.levels = Run(run.levels.front());
}

std::vector<double> ExplorerModel::Run(double start) const
{
    return ShownRun(m_curve, start, m_steps);
}

void ExplorerModel::SetSteps(int steps)
{
    m_steps = std::clamp(steps, 0, MaxSteps);
    for (auto& run : m_runs)
        if (!run.network)
            run.levels = Run(run.levels.front());
}

void ExplorerModel::StartRun(double start, std::optional<std::uint32_t> seed)
{
    // A start of 120 is run as 99.999 and one of -5 as 0; the first level kept here is what
    // Recompute and SetSteps restart from.
    m_runs.push_back({ seed, Run(std::clamp(start, 0.0, 99.999)) });
}

std::uint32_t ExplorerModel::StartRandomRun(std::uint32_t seed)
{
    StartRun(StartLevel(seed), seed);
    return seed;
}

double ExplorerModel::ValueOf(const DataSetSource& source, Parameter parameter)
{
    switch (parameter) {
    case Parameter::Members:
        return static_cast<double>(source.members);
    case Parameter::EntryFirst:
        return source.entry.first;
    case Parameter::EntrySecond:
        return source.entry.second;
    case Parameter::ExitFirst:
        return source.exit.first;
    case Parameter::ExitSecond:
        return source.exit.second;
    }
    return 0;
}

DataSetSource ExplorerModel::With(DataSetSource source, Parameter parameter, double value)
{
    switch (parameter) {
    case Parameter::Members:
        // Rounds before clamping, so 0.4 becomes 0 and then 1: a plan has at least one member.
        source.members = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::llround(value)), 1, 1'000'000);
        break;
    case Parameter::EntryFirst:
    case Parameter::EntrySecond:
        Slot(source.entry, parameter == Parameter::EntrySecond) = value;
        break;
    case Parameter::ExitFirst:
    case Parameter::ExitSecond:
        Slot(source.exit, parameter == Parameter::ExitSecond) = value;
        break;
    }
    // A spread is never negative, and a range never upside down.
    for (Distribution* distribution : { &source.entry, &source.exit }) {
        if (distribution->kind == Distribution::Kind::Normal)
            distribution->second = std::max(distribution->second, 0.0);
        // The low end wins: with a range 20 … 40, moving the low to 50 gives 50 … 50, and moving
        // the high to 10 gives 20 … 20.
        if (distribution->kind == Distribution::Kind::Uniform && distribution->second < distribution->first)
            distribution->second = distribution->first;
    }
    return source;
}

std::vector<QuantileRow> ExplorerModel::Strip(Parameter parameter, double low, double high, int points) const
{
    std::vector<double> values;
    // Both ends are included: 0 to 100 in 5 points gives 0, 25, 50, 75, 100. Fewer than 2 points
    // give an empty strip, which also keeps the divisor from being 0.
    for (int i = 0; i < points && points >= 2; ++i)
        values.push_back(low + (high - low) * i / (points - 1));
    return Strip(parameter, values);
}

std::vector<QuantileRow> ExplorerModel::Strip(Parameter parameter, const std::vector<double>& values) const
{
    std::vector<QuantileRow> strip;
    // A file's members have no distribution to move, so the strip is empty.
    if (m_file)
        return strip;
    const DataSetSource& current = m_sources[static_cast<std::size_t>(m_dataSet)];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        DataSetSource source = With(current, parameter, value);
        source.crowd = Crowd::Quantile;
        const CrowdChanges changes = CrowdCurveChanges(PlanOf(source), 0, Crowd::Quantile);
        Curve curve {};
        if (changes.members > 0)
            CurveFromChanges(changes.change, changes.members, curve);
        strip.push_back({ static_cast<std::int64_t>(i), value, Settle(curve, 0) });
    }
    return strip;
}

std::string ExplorerModel::DataFileText() const
{
    // Each data set's thresholds as the crowds hold them: entries below 0 as
    // 0, above 100 as 100 (who never joins), exits 0 … 999.
    std::array<std::vector<std::pair<long long, long long>>, DataSetCount> columns;
    for (int set = 0; set < DataSetCount; ++set) {
        if (m_file) {
            // The file's members, grouped by thresholds: the same population
            // and the same curve, though not the rows in their order.
            const MemberTable& table = m_fileMembers[static_cast<std::size_t>(set)];
            // A table's count is unfolded into that many equal rows. NeverExitSlot is an index of
            // the table, so the file gets NeverExits in its place.
            for (int entry = 0; entry < EntryLevels; ++entry)
                for (int exit = entry + 1; exit < ExitSlots; ++exit)
                    for (std::int64_t n = table.Count(entry, exit); n > 0; --n)
                        columns[static_cast<std::size_t>(set)].emplace_back(entry, exit == NeverExitSlot ? NeverExits : exit);
            continue;
        }
        const DataSetSource& source = m_sources[static_cast<std::size_t>(set)];
        auto& out = columns[static_cast<std::size_t>(set)];
        ForEachCrowdMember(PlanOf(source), source.crowd, [&](const long long values[4]) {
            const long long entry = values[0];
            out.emplace_back(std::clamp(entry, 0LL, 100LL), std::clamp(values[1], 0LL, static_cast<long long>(NeverExits)));
        });
    }
    std::string file;
    // The longer data set sets the number of rows; with 100 and 80 members, rows 81 to 100 hold
    // 101 0 in the second pair.
    const std::size_t rows = std::max(columns[0].size(), columns[1].size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (int set = 0; set < DataSetCount; ++set) {
            const auto& column = columns[static_cast<std::size_t>(set)];
            const auto [entry, exit] = row < column.size() ? column[row] : std::pair<long long, long long> { 101, 0 };
            file += std::to_string(entry) + ' ' + std::to_string(exit) + (set == 0 ? ' ' : '\n');
        }
    }
    return file;
}

}
