// The page's requests of a well-mixed population: its curve and analysis, a run,
// a data file generated from a plan, a scan; and the freeing of an answer.

#include "ApiShared.h"

using namespace tolvane::web;

extern "C" {

// Parses the text once and derives the curve, the equilibria, the crossings and the thresholds
// from that one table, so all parts of the answer agree. A null text is read as an empty one.
// Answer turns a std::exception thrown in the lambda into an {"error": ...} document, so callers
// look for that key. The text comes from malloc in Give, is null if that allocation fails, and
// goes back through tolvane_free.
char* tolvane_analyse(const char* dataText, int dataSet)
{
    return Answer([&] {
        const tolvane::MemberTable members = tolvane::ParseMembers(dataText ? dataText : "", dataSet);
        const tolvane::Curve curve = CurveOf(members);
        const tolvane::Equilibria equilibria = tolvane::FindEquilibria(curve);
        Json document { { "curve", Numbers(curve) } };
        // Json is an ordered_json, which writes keys in the order they were inserted, so the curve
        // opens the answer. The lambda has levels written as plain numbers.
        tolvane::reports::AddAnalysis(document, equilibria, tolvane::FindCrossings(curve), [](double level) { return Json(level); });
        document["thresholds"] = Thresholds(members);
        return document;
    });
}

char* tolvane_run(const char* dataText, int dataSet, double start, int steps)
{
    return Answer([&] {
        const tolvane::Curve curve = CurveOf(dataText, dataSet);
        Json levels = Json::array();
        // A negative step count is raised to 0, so -3 asks ShownRun for 0 steps.
        for (double level : tolvane::ShownRun(curve, start, std::max(steps, 0)))
            levels.push_back(level);
        return Json { { "start", start }, { "trajectory", levels } };
    });
}

// A missing key keeps the default that PopulationPlan gives it, so a null plan, read as {},
// generates the default population. A key of the wrong JSON type makes the library throw, and the
// page gets an error answer.
char* tolvane_generate(const char* plan)
{
    return Answer([&] {
        const Json given = Json::parse(plan ? plan : "{}");
        tolvane::PopulationPlan made;
        made.members = given.value("members", made.members);
        made.seed = given.value("seed", made.seed);
        // Leaves the plan's distribution alone when the key is absent. A text that does not parse
        // throws with the key in front, so the page can tell which of the four was wrong.
        const auto distribution = [&given](const char* key, bool exit, tolvane::Distribution& into) {
            if (!given.contains(key))
                return;
            into = DistributionOf(key, given[key].get<std::string>(), exit);
        };
        distribution("entry0", false, made.entry0);
        distribution("exit0", true, made.exit0);
        distribution("entry1", false, made.entry1);
        distribution("exit1", true, made.exit1);
        // Checked before anything is generated: 0 is refused, 1 and 10000000 are accepted.
        if (made.members < 1 || made.members > 10000000)
            throw std::runtime_error("members: from 1 to 10000000");
        // An unknown word is an error here, while tolvane_scan reads any word but "random" as
        // quantile. The defaults differ too: random here, quantile there.
        const std::string crowd = given.value("crowd", std::string("random"));
        if (crowd != "random" && crowd != "quantile")
            throw std::runtime_error("crowd: random or quantile");
        return Json { { "data", tolvane::GeneratePopulation(made, crowd == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random) } };
    });
}

char* tolvane_scan(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        tolvane::ScanSetup scan;
        scan.plan.variable = given.value("vary", std::string());
        scan.plan.members = given.value("members", scan.plan.members);
        const char* keys[] = { "entry0", "exit0", "entry1", "exit1" };
        // The distributions stay texts at this point, since the varied name may stand inside them.
        // The order of the keys fixes which slot of the plan each one fills.
        for (std::size_t i = 0; i < 4; ++i)
            scan.plan.distributions[i] = given.value(keys[i], scan.plan.distributions[i]);
        if (scan.plan.variable.empty() || !scan.plan.Mentions())
            throw std::runtime_error("vary: '" + scan.plan.variable + "' stands nowhere in the plan");
        std::string inexact;
        // Parse gets the three numbers as the texts the page sent. If it fails, inexact may hold a
        // particular reason; when it is still empty the general message is used.
        const std::optional<tolvane::ScanGrid> grid
            = tolvane::ScanGrid::Parse(given.value("from", std::string()), given.value("to", std::string()), given.value("step", std::string()), &inexact);
        if (!grid)
            throw std::runtime_error("the grid: " + (inexact.empty() ? std::string("from, to and step are numbers, step above 0") : inexact));
        scan.grid = *grid;
        // Every row is held in memory until the answer is complete, so the grid is limited before
        // the scan starts.
        if (scan.grid.Count() > 100000)
            throw std::runtime_error("the grid: at most 100,000 values here");
        scan.crowd = given.value("crowd", std::string("quantile")) == "random" ? tolvane::Crowd::Random : tolvane::Crowd::Quantile;
        scan.repeats = given.value("repeats", 1);
        if (scan.repeats < 1 || scan.repeats > 100000)
            throw std::runtime_error("repeats: from 1 to 100,000");
        scan.seed = given.value("seed", std::uint64_t { 0 });
        scan.start = given.value("start", 0.0);
        scan.dataSet = given.value("data_set", 0);
        // Indexed by the value of ScanPlan::Part, so the order must follow that enum.
        static const char* const parts[] = { "members", "entry0", "exit0", "entry1", "exit1" };
        const auto part = [](tolvane::ScanPlan::Part which) { return std::string(parts[static_cast<int>(which)]); };
        // Takes the whole setup, so it comes after the last field is filled. A problem that
        // belongs to no part is reported under "vary".
        if (const std::optional<tolvane::ScanPlanProblem> problem = tolvane::FindScanPlanProblem(scan, part))
            throw std::runtime_error((problem->part ? part(*problem->part) : std::string("vary")) + ": " + problem->why);
        const bool members = scan.plan.Mentions(tolvane::ScanPlan::Part::Members);
        // When the varied name stands in the number of members, values are written as integers:
        // 250.0 becomes 250, not 250.0.
        const auto value = [members](double number) { return members ? Json(static_cast<std::int64_t>(number)) : Json(number); };
        Json rows = Json::array();
        if (scan.crowd == tolvane::Crowd::Quantile) {
            // The scan hands its rows over in blocks, and each block is appended to rows. A
            // quantile row carries one settling, a random row the statistics over its crowds.
            tolvane::RunQuantileScan(scan, [&](std::vector<tolvane::QuantileRow>& block) {
                for (const auto& row : block)
                    rows.push_back(Json { { "value", value(row.value) }, { "final", row.settling.final }, { "cycle", row.settling.cycle }, { "steps", row.settling.steps } });
            });
        } else {
            tolvane::RunRandomScan(scan, [&](std::vector<tolvane::RandomRow>& block) {
                for (const auto& row : block)
                    rows.push_back(Json { { "value", value(row.value) }, { "crowds", row.crowds }, { "mean", row.mean }, { "min", row.min }, { "q25", row.q25 },
                        { "median", row.median }, { "q75", row.q75 }, { "max", row.max }, { "share_above_half", row.shareAboveHalf }, { "histogram", row.histogram } });
            });
        }
        return Json { { "rows", rows } };
    });
}

// Pairs with the malloc in Give, so it takes only texts returned by these functions, each once.
// Null is allowed, as free ignores it.
void tolvane_free(char* text)
{
    std::free(text);
}
}
