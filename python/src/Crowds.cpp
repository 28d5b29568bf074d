// Crowds: a population from thresholds, a data file or a plan; its curve,
// runs and equilibria, computed as the companion computes them.

#include "Shared.h"

#include "model/Analysis.h"
#include "model/MemberFile.h"
#include "model/MemberTable.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"
#include "model/Simulation.h"
#include "reports/AnalysisJson.h"

#include <cmath>

namespace tolvane::python {

namespace {

// A crowd: how many members enter and leave at each level.
struct Crowd {
    // Rows and members are counted apart: entries 30 and 101 leave RowCount at 2 but add one
    // member, because an entry above 100 is counted as a row and then skipped.
    MemberTable members;
};

// Builds a crowd from one entry threshold a member and, unless `exitGiven` is None, one exit
// threshold for each entry. The first bad value throws, and the half-filled crowd is dropped with
// it.
Crowd FromThresholds(const py::handle& entryGiven, const py::handle& exitGiven)
{
    const std::vector<double> entry = NumbersOf(entryGiven, "entry");
    std::vector<double> exit;
    if (!exitGiven.is_none()) {
        exit = NumbersOf(exitGiven, "exit");
        if (exit.size() != entry.size())
            throw GivenError("exit: " + std::to_string(exit.size()) + " thresholds for " + std::to_string(entry.size()) + " entries; give one exit a member");
    }
    if (static_cast<std::int64_t>(entry.size()) > MaxMembers)
        throw GivenError("entry: " + std::to_string(entry.size()) + " members; at most " + std::to_string(MaxMembers));
    Crowd crowd;
    // As a data file's records are read: an entry above 100 makes no
    // member (but a row), an exit not above the entry never comes.
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const double in = entry[i];
        // The sizes were compared above, so inside this loop an empty `exit` means that none was
        // given, and the member never leaves.
        const double out = exit.empty() ? NeverExits : exit[i];
        // Tested before any cast to an integer: NaN and infinities are refused here, and 30.5 is
        // refused instead of being cut to 30.
        if (!std::isfinite(in) || in != std::trunc(in))
            throw GivenError("entry: member " + std::to_string(i) + "'s threshold " + py::str(py::float_(in)).cast<std::string>() + " is no whole number");
        if (!std::isfinite(out) || out != std::trunc(out))
            throw GivenError("exit: member " + std::to_string(i) + "'s threshold " + py::str(py::float_(out)).cast<std::string>() + " is no whole number");
        if (in < 0)
            throw GivenError("entry: member " + std::to_string(i) + " has a negative threshold (" + std::to_string(static_cast<long long>(in)) + ")");
        // Counted before the skip below, so that a member who can never enter still shows up as a
        // row. Both thresholds have been checked by now, so a fractional exit is an error even
        // beside an entry of 101.
        ++crowd.members.RowCount;
        if (in > 100)
            continue;
        // The entry is a whole number from 0 to 100 here, so the cast is exact.
        const auto level = static_cast<std::int32_t>(in);
        // Entry 30 with exit 45 is stored as 45; exit 30, exit 20 and exit 101 all become
        // NeverExits.
        crowd.members.Add(level, out <= in || out > 100 ? NeverExits : static_cast<std::int32_t>(out));
    }
    return crowd;
}

Crowd FromFile(const std::string& path, int dataSet)
{
    // Checked outside the try block, so a wrong data_set is reported as an argument error and does
    // not pass through RethrowForFile.
    if (dataSet < 0 || dataSet >= DataSetCount)
        throw GivenError("data_set: 0 or 1, not " + std::to_string(dataSet));
    try {
        return Crowd { LoadMembersFrom(path, dataSet) };
    } catch (const std::exception& error) {
        RethrowForFile(path, error);
    }
}

// Draws up a plan holding the distributions of both data sets, then makes the crowd of the one
// that `dataSet` selects. All four texts are parsed whichever data set is chosen.
Crowd FromPlan(std::int64_t members, const std::string& entry0, const std::string& exit0, const std::string& entry1, const std::string& exit1,
    std::uint32_t seed, const std::string& crowd, int dataSet)
{
    if (members < 1 || members > MaxMembers)
        throw GivenError("members: 1 … " + std::to_string(MaxMembers) + ", not " + std::to_string(members));
    if (dataSet < 0 || dataSet >= DataSetCount)
        throw GivenError("data_set: 0 or 1, not " + std::to_string(dataSet));
    if (crowd != "random" && crowd != "quantile")
        throw GivenError("crowd: 'random' or 'quantile', not '" + crowd + "'");
    PopulationPlan plan;
    plan.members = members;
    plan.entry0 = DistributionOf("entry0", entry0, false);
    plan.exit0 = DistributionOf("exit0", exit0, true);
    plan.entry1 = DistributionOf("entry1", entry1, false);
    plan.exit1 = DistributionOf("exit1", exit1, true);
    plan.seed = seed;
    // The enum needs its full name, because the struct Crowd of this namespace hides
    // tolvane::Crowd. The comparison can treat anything but "quantile" as random since other words
    // were refused above.
    return Crowd { CrowdMembers(plan, dataSet, crowd == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random) };
}

// Builds the reaction curve afresh on each call; nothing is cached in the crowd. A crowd without
// members is refused here, so the functions below that need a curve all give the same error for
// it.
Curve CurveOf(const Crowd& crowd)
{
    if (crowd.members.MemberCount() == 0)
        throw GivenError("the crowd has no members (every entry above 100)");
    Curve curve {};
    BuildReactionCurve(crowd.members, curve);
    return curve;
}

// Turns Python's optional step count into a RunLength. The flag tells a missing count from a zero:
// None gives { 0, true }, while steps=0 gives { 0, false }.
RunLength LengthOf(const std::optional<int>& steps)
{
    if (steps && (*steps < 0 || *steps > 1'000'000))
        throw GivenError("steps: 0 … 1,000,000, not " + std::to_string(*steps));
    return steps ? RunLength { *steps, false } : RunLength { 0, true };
}

// A level as the companion writes it: whole values as integers.
nlohmann::ordered_json Level(double value)
{
    // 29.0 becomes 29, and 28.75 stays as it is. Below 2^53 a whole double converts to a 64-bit
    // integer exactly; the bound also keeps an infinity, which equals its own truncation, away
    // from the cast.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return static_cast<std::int64_t>(value);
    return value;
}

// A scan of crowds over one number of a plan, as `tolvane-cli scan` runs
// it: a column a field, a row a value.
py::dict ScanCrowds(const std::string& vary, const std::string& members, const std::array<std::string, 4>& distributions, const std::string& crowd,
    std::optional<int> repeats, std::uint32_t seed, int dataSet, double start, std::optional<int> threads)
{
    ScanSetup scan;
    std::string problem;
    const auto grid = ParseVaryText(vary, problem);
    if (!grid)
        throw GivenError("vary: " + problem);
    // The parsed pair is the variable's name followed by its grid of values; both must be in place
    // before Mentions and FindScanPlanProblem look at the plan.
    std::tie(scan.plan.variable, scan.grid) = *grid;
    scan.plan.members = members;
    scan.plan.distributions = distributions;
    if (crowd != "random" && crowd != "quantile")
        throw GivenError("crowd: 'random' or 'quantile', not '" + crowd + "'");
    scan.crowd = crowd == "random" ? tolvane::Crowd::Random : tolvane::Crowd::Quantile;
    // An explicit repeats is refused for a quantile crowd instead of being ignored. Without one, a
    // random scan makes 1000 crowds a value and a quantile scan makes 1.
    if (scan.crowd == tolvane::Crowd::Quantile && repeats)
        throw GivenError("repeats: only random crowds repeat; a quantile crowd is one crowd");
    if (repeats && (*repeats < 1 || *repeats > 1'000'000))
        throw GivenError("repeats: 1 … 1,000,000, not " + std::to_string(*repeats));
    scan.repeats = scan.crowd == tolvane::Crowd::Random ? repeats.value_or(1000) : 1;
    if (dataSet < 0 || dataSet >= DataSetCount)
        throw GivenError("data_set: 0 or 1, not " + std::to_string(dataSet));
    scan.dataSet = dataSet;
    // NaN compares false with both bounds, so isfinite is what catches it. A start of 0 is
    // accepted and 100 is not.
    if (!std::isfinite(start) || start < 0 || start >= 100)
        throw GivenError("start: a level 0 ≤ L < 100");
    scan.start = start;
    scan.seed = seed;
    scan.threads = ThreadsOf(threads);
    if (!scan.plan.Mentions())
        throw GivenError("vary: '" + scan.plan.variable + "' stands nowhere in the plan; write it in place of a number (entry0=\"normal:25," + scan.plan.variable + "\")");
    // Indexed by the number of a ScanPlan::Part, so the order here must follow that enum. The
    // names are the Python arguments, which lets a message point at the one to change; a problem
    // without a part is put down to `vary`.
    static const char* const Names[] = { "members", "entry0", "exit0", "entry1", "exit1" };
    if (const auto found = FindScanPlanProblem(scan, [](ScanPlan::Part part) { return std::string(Names[static_cast<int>(part)]); }))
        throw GivenError((found->part ? std::string(Names[static_cast<int>(*found->part)]) : std::string("vary")) + ": " + found->why);
    // Shared with Interruptible and read once a block, so a stop takes effect when the next block
    // arrives. The exception then unwinds the scan, and the rows gathered so far are lost.
    std::atomic<bool> stop { false };
    py::dict columns;
    if (scan.crowd == tolvane::Crowd::Quantile) {
        auto rows = Interruptible<std::vector<QuantileRow>>(stop, [&] {
            std::vector<QuantileRow> all;
            RunQuantileScan(scan, [&](std::vector<QuantileRow>& block) {
                if (stop)
                    throw std::runtime_error("stopped");
                all.insert(all.end(), block.begin(), block.end());
            });
            return all;
        });
        // The Python columns are built after Interruptible has returned; the work inside it
        // handles C++ rows alone. Finals and steps are gathered as doubles here and become 64-bit
        // integers when their columns are made.
        std::vector<double> value, final, steps;
        py::list cycles;
        for (const QuantileRow& row : rows) {
            value.push_back(row.value);
            final.push_back(row.settling.final);
            steps.push_back(row.settling.steps);
            cycles.append(py::cast(row.settling.cycle));
        }
        columns["value"] = Doubles(value);
        columns["final"] = ArrayOf(std::vector<std::int64_t>(final.begin(), final.end()));
        columns["cycle"] = cycles;
        columns["steps"] = ArrayOf(std::vector<std::int64_t>(steps.begin(), steps.end()));
        return columns;
    }
    auto rows = Interruptible<std::vector<RandomRow>>(stop, [&] {
        std::vector<RandomRow> all;
        RunRandomScan(scan, [&](std::vector<RandomRow>& block) {
            if (stop)
                throw std::runtime_error("stopped");
            all.insert(all.end(), block.begin(), block.end());
        });
        return all;
    });
    std::vector<double> value, mean, q25, median, q75, share;
    std::vector<std::int64_t> crowds, min, max;
    // One line a scanned value and one column a level. The unchecked accessor does not test its
    // indices, so the shape given here must agree with the two loops that fill it.
    py::array_t<std::int64_t> histogram({ static_cast<py::ssize_t>(rows.size()), static_cast<py::ssize_t>(CurveLevels) });
    auto cell = histogram.mutable_unchecked<2>();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RandomRow& row = rows[r];
        value.push_back(row.value);
        crowds.push_back(row.crowds);
        mean.push_back(row.mean);
        min.push_back(row.min);
        q25.push_back(row.q25);
        median.push_back(row.median);
        q75.push_back(row.q75);
        max.push_back(row.max);
        share.push_back(row.shareAboveHalf);
        for (int level = 0; level < CurveLevels; ++level)
            cell(static_cast<py::ssize_t>(r), level) = row.histogram[static_cast<std::size_t>(level)];
    }
    // A Python dict keeps the order of insertion, so the order of these assignments is the order
    // in which the caller sees the columns.
    columns["value"] = Doubles(value);
    columns["crowds"] = ArrayOf(std::move(crowds));
    columns["mean"] = Doubles(mean);
    columns["min"] = ArrayOf(std::move(min));
    columns["q25"] = Doubles(q25);
    columns["median"] = Doubles(median);
    columns["q75"] = Doubles(q75);
    columns["max"] = ArrayOf(std::move(max));
    columns["share_above_half"] = Doubles(share);
    columns["histogram"] = histogram;
    return columns;
}

}

// Registers the crowd class and the functions that work on it. The class has no constructor for
// Python, so a crowd is obtained from one of the three crowd_from functions.
void AddCrowds(py::module_& module)
{
    py::class_<Crowd>(module, "Crowd", "A crowd's thresholds, counted by level (see tolvane.Population).")
        .def_property_readonly("members", [](const Crowd& crowd) { return crowd.members.MemberCount(); })
        .def_property_readonly("rows", [](const Crowd& crowd) { return crowd.members.RowCount; })
        .def("counts", [](const Crowd& crowd) {
            // members[entry, exit]: exits 1 … 100, then column 101 for never.
            py::array_t<std::int64_t> counts({ EntryLevels, ExitSlots });
            // The array is created without initial values, so the loops write each cell, zeros
            // included. It is a copy: changing it in Python leaves the crowd alone.
            auto cell = counts.mutable_unchecked<2>();
            for (int entry = 0; entry < EntryLevels; ++entry)
                for (int slot = 0; slot < ExitSlots; ++slot)
                    cell(entry, slot) = crowd.members.Count(entry, slot);
            return counts;
        });
    // The default None reaches FromThresholds as a handle and means that no member ever leaves.
    module.def("crowd_from_thresholds", &FromThresholds, py::arg("entry"), py::arg("exit") = py::none());
    module.def("crowd_from_file", &FromFile, py::arg("path"), py::arg("data_set") = 0);
    module.def("crowd_from_plan", &FromPlan, py::arg("members"), py::arg("entry0"), py::arg("exit0"), py::arg("entry1"), py::arg("exit1"), py::arg("seed"),
        py::arg("crowd"), py::arg("data_set"));
    module.def("curve", [](const Crowd& crowd) {
        const Curve curve = CurveOf(crowd);
        return Doubles(std::vector<double>(curve.begin(), curve.end()));
    });
    module.def(
        "run_from", [](const Crowd& crowd, double start, std::optional<int> steps) {
            if (!std::isfinite(start) || start < 0 || start >= 100)
                throw GivenError("start: a level 0 ≤ L < 100, not " + py::str(py::float_(start)).cast<std::string>());
            const Curve curve = CurveOf(crowd);
            // Settle is not given the step count, so the cycle is that of the start level even
            // when `steps` cuts the listed run short.
            return py::make_tuple(Doubles(RunLevels(curve, start, LengthOf(steps))), Settle(curve, start).cycle);
        },
        py::arg("crowd"), py::arg("start"), py::arg("steps"));
    module.def(
        "runs_seeded", [](const Crowd& crowd, std::uint32_t seed, int runs, std::optional<int> steps) {
            if (runs < 1 || runs > 1'000'000)
                throw GivenError("runs: 1 … 1,000,000, not " + std::to_string(runs));
            // One curve serves all the runs, which differ in their start level alone.
            const Curve curve = CurveOf(crowd);
            const RunLength length = LengthOf(steps);
            py::list made;
            // Each run has a seed of its own, derived from the given one, and its start level
            // follows from that. Both are returned with the levels, so run_from with the same
            // start and steps repeats a single run.
            for (const std::uint32_t each : RunSeeds(seed, runs)) {
                const double start = StartLevel(each);
                made.append(py::make_tuple(each, start, Doubles(RunLevels(curve, start, length)), Settle(curve, start).cycle));
            }
            return made;
        },
        py::arg("crowd"), py::arg("seed"), py::arg("runs"), py::arg("steps"));
    module.def("scan_crowds", &ScanCrowds, py::arg("vary"), py::arg("members"), py::arg("distributions"), py::arg("crowd"), py::arg("repeats"), py::arg("seed"),
        py::arg("data_set"), py::arg("start"), py::arg("threads"));
    // Returns the analysis as JSON text, not as Python objects. Level is handed over as the number
    // writer, so that whole levels appear as integers.
    module.def("equilibria_json", [](const Crowd& crowd) {
        const Curve curve = CurveOf(crowd);
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        reports::AddAnalysis(document, FindEquilibria(curve), FindCrossings(curve), Level);
        return document.dump();
    });
}

}
